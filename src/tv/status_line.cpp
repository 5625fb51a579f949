/*
 * Shows a row of key hints and turns a matching key or a click into the item's command, which is
 * posted as a new event while the original one is cleared. Drawing and click testing both take
 * their columns from itemStart.
 */
#include "tv/status_line.h"

namespace tolv::tv {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusItem> items)
    : View(bounds), items_(std::move(items)) {
    setOptions(ofPreProcess, true);
}

int StatusLine::itemStart(size_t i) const {
    int x = 1;
    // Two blanks separate items: after a first item of 10 visible cells at column 1, the second
    // starts at 13.
    for (size_t k = 0; k < i; ++k) x += visibleLength(items_[k].text) + 2;
    return x;
}

void StatusLine::draw(TextCanvas& c) {
    const uint8_t normal = attr(ColorRole::MenuNormal), hot = attr(ColorRole::MenuShortcut);
    c.fill(extent(), ' ', normal);
    for (size_t i = 0; i < items_.size(); ++i)
        c.hotText(itemStart(i), 0, items_[i].text, normal, hot);
}

void StatusLine::handleEvent(Event& event) {
    if (event.what == EventType::KeyDown) {
        for (const auto& item : items_) {
            // Items without a key are skipped, and the first item with a matching key wins.
            if (item.key != kbNoKey && item.key == event.key.code) {
                putEvent(Event::commandEvent(item.command));
                event.clear();
                return;
            }
        }
    } else if (event.what == EventType::MouseDown) {
        int x = makeLocal(event.mouse.where).x;
        for (size_t i = 0; i < items_.size(); ++i) {
            int a = itemStart(i), b = a + visibleLength(items_[i].text);
            if (x >= a && x < b) {
                putEvent(Event::commandEvent(items_[i].command));
                break;
            }
        }
        // Clicks in the gaps are consumed as well, without a command.
        event.clear();
    }
}

} // namespace tolv::tv
