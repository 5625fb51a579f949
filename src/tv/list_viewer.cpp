/*
 * Keeps a focused line and a scroll position over range_ lines and draws the rows that fit.
 * Whatever moves the focus (keys, clicks, the wheel, the scroll bar) goes through focusItem, which
 * clamps the line, scrolls it into view, updates the bar and then reports a change through
 * itemFocused. Texts are asked from getText at each draw, so none are stored here.
 */
#include "tv/list_viewer.h"

#include <algorithm>

#include "tv/group.h"
#include "tv/scroll_bar.h"

namespace tolv::tv {

ListViewer::ListViewer(const Rect& bounds, ScrollBar* vScrollBar)
    : View(bounds), vBar_(vScrollBar) {
    setOptions(ofSelectable, true);
}

void ListViewer::setRange(int range) {
    range_ = std::max(range, 0);
    focused_ = std::clamp(focused_, 0, std::max(range_ - 1, 0));
    // The last page stays full: 20 lines at height 5 let topItem_ reach 15 at most.
    topItem_ = std::clamp(topItem_, 0, std::max(range_ - height(), 0));
    focusItem(focused_);
}

void ListViewer::focusItem(int item) {
    int old = focused_;
    focused_ = range_ > 0 ? std::clamp(item, 0, range_ - 1) : 0;
    if (focused_ < topItem_) topItem_ = focused_;
    if (focused_ >= topItem_ + height()) topItem_ = focused_ - height() + 1;
    topItem_ = std::max(topItem_, 0);
    syncBar();
    if (old != focused_) itemFocused(focused_);
}

void ListViewer::syncBar() {
    if (!vBar_ || syncing_) return;
    // While setParams runs, a cmScrollBarChanged from the bar must not come back as a focus move;
    // handleEvent checks this flag.
    syncing_ = true;
    vBar_->setParams(focused_, 0, std::max(range_ - 1, 0), std::max(height() - 1, 1), 1);
    syncing_ = false;
}

void ListViewer::selectItem(int item) {
    if (owner()) message(owner(), EventType::Broadcast, cmListItemSelected, this);
    (void)item;
}

void ListViewer::draw(TextCanvas& c) {
    const bool on = focused();
    const uint8_t normal = attr(ColorRole::ListNormal);
    const uint8_t focusedAttr = attr(ColorRole::ListFocused);
    const uint8_t selected = attr(ColorRole::ListSelected);
    for (int row = 0; row < height(); ++row) {
        int item = topItem_ + row;
        uint8_t a = normal;
        if (item == focused_ && item < range_) a = on ? focusedAttr : selected;
        c.fill(Rect(0, row, width(), row + 1), ' ', a);
        if (item < range_) {
            std::string t = getText(item, width() - 1);
            // A getText override may ignore maxLength, so the text is cut here too.
            if (static_cast<int>(t.size()) > width() - 1)
                t.resize(static_cast<size_t>(width() - 1));
            c.text(1, row, t, a);
        }
    }
    if (on) setCursor(0, focused_ - topItem_);
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == EventType::Broadcast && event.command == cmScrollBarChanged &&
        event.info == vBar_ && vBar_) {
        if (!syncing_) focusItem(vBar_->value());
        return;
    }
    if (event.what == EventType::MouseDown) {
        int item = topItem_ + makeLocal(event.mouse.where).y;
        if (item < range_) {
            focusItem(item);
            if (event.mouse.doubleClick) selectItem(item);
        }
        event.clear();
        return;
    }
    if (event.what == EventType::MouseWheel) {
        topItem_ = std::clamp(topItem_ + event.mouse.wheel * 3, 0, std::max(range_ - height(), 0));
        // The focus is pulled into the new window first, or focusItem would scroll back to it:
        // with 20 lines, height 5 and both at 0, wheel 1 gives topItem_ 3 and focus 3.
        focusItem(std::clamp(focused_, topItem_, topItem_ + height() - 1));
        event.clear();
        return;
    }
    if (event.what != EventType::KeyDown || !focused()) return;
    const int page = std::max(height() - 1, 1);
    switch (event.key.code) {
    case kbUp:
        focusItem(focused_ - 1);
        break;
    case kbDown:
        focusItem(focused_ + 1);
        break;
    case kbPgUp:
        focusItem(focused_ - page);
        break;
    case kbPgDn:
        focusItem(focused_ + page);
        break;
    case kbHome:
        focusItem(0);
        break;
    case kbEnd:
        // In an empty list this passes -1, which focusItem turns into 0.
        focusItem(range_ - 1);
        break;
    case kbSpace:
        if (range_ > 0) selectItem(focused_);
        break;
    default:
        return;
    }
    event.clear();
}

} // namespace tolv::tv
