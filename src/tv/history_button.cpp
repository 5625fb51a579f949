/*
 * Draws the arrow and runs the drop-down list as a modal window inside the owner. The window only
 * reports how it ended and which item had the focus; open() copies the chosen text into the input
 * line. Storing text is a separate step, record(), which the dialog's user must call.
 */
#include "tv/history_button.h"

#include <algorithm>
#include <memory>

#include "tv/history.h"
#include "tv/input_line.h"
#include "tv/list_box.h"
#include "tv/scroll_bar.h"
#include "tv/window.h"

namespace tolv::tv {

namespace {

// The drop-down list: Enter or a double click takes the focused entry.
class HistoryWindow : public Window {
public:
    HistoryWindow(const Rect& bounds, const std::vector<std::string>& entries) : Window(bounds) {
        setPaletteKind(PaletteKind::CyanWindow);
        setFlags(0);
        setState(sfShadow, false);
        bar_ = insert(std::make_unique<ScrollBar>(Rect(width() - 1, 1, width(), height() - 1)));
        list_ = insert(std::make_unique<ListBox>(Rect(1, 1, width() - 1, height() - 1), bar_));
        list_->setList(&entries);
    }
    int focusedItem() const { return list_->focusedItem(); }

    void handleEvent(Event& event) override {
        // The base class and the children go first; a key they consume no longer matches the tests
        // below.
        Window::handleEvent(event);
        if (event.isKey(kbEnter)) {
            endModal(cmOK);
            event.clear();
        } else if (event.isKey(kbEsc)) {
            endModal(cmCancel);
            event.clear();
        } else if (event.what == EventType::Broadcast && event.command == cmListItemSelected) {
            endModal(cmOK);
            event.clear();
        }
    }

private:
    ScrollBar* bar_;
    ListBox* list_;
};

} // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine& link, int historyId)
    : View(bounds), link_(link), historyId_(historyId) {
    // Down goes to the focused input line first, which does not take it; this option then brings
    // it here in the post-process pass.
    setOptions(ofPostProcess, true);
}

void HistoryButton::record() {
    History::add(historyId_, link_.text());
}

bool HistoryButton::open() {
    Group* g = owner();
    const auto& entries = History::entries(historyId_);
    if (!g || entries.empty()) return false;
    Rect lb = link_.bounds();
    int rows = std::min(static_cast<int>(entries.size()), 7);
    // Two rows are added for the frame: 12 entries show 7 rows in a window 9 high. Below a line
    // ending at 5 it would end at 14, so in a group 12 high it moves up by 2.
    Rect r(lb.a.x - 1, lb.b.y, bounds().b.x, lb.b.y + rows + 2);
    if (r.b.y > g->height()) r = r.moved(0, g->height() - r.b.y);
    HistoryWindow w(r, entries);
    Command c = g->execView(w);
    link_.focus();
    if (c != cmOK) return false;
    // The window is a local object the group does not own, so its focused item can still be read
    // after the modal run.
    link_.setText(entries[static_cast<size_t>(w.focusedItem())]);
    return true;
}

void HistoryButton::draw(TextCanvas& c) {
    const uint8_t sides = attr(ColorRole::HistorySides), arrow = attr(ColorRole::HistoryArrow);
    c.put(0, 0, 0xDE, sides);
    c.put(1, 0, 0x19, arrow);
    c.put(2, 0, 0xDD, sides);
}

void HistoryButton::handleEvent(Event& event) {
    if (event.what == EventType::MouseDown) {
        event.clear();
        open();
    } else if (event.isKey(kbDown) && link_.focused()) {
        event.clear();
        open();
    }
}

} // namespace tolv::tv
