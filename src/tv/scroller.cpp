/*
 * Keeps the scroll offset of a larger area and holds it in step with up to two scroll bars. Keys
 * and the wheel go through scrollTo, which clamps the offset and pushes it to the bars; a bar
 * moved by the user comes back as a broadcast, from which the offset is read. The syncing_ flag
 * separates the two directions.
 */
#include "tv/scroller.h"

#include <algorithm>

#include "tv/scroll_bar.h"

namespace tolv::tv {

Scroller::Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), hBar_(hScrollBar), vBar_(vScrollBar) {
    setOptions(ofSelectable, true);
}

void Scroller::setLimit(int x, int y) {
    limit_ = {std::max(x, 0), std::max(y, 0)};
    scrollTo(delta_.x, delta_.y);
    syncBars();
}

void Scroller::scrollTo(int x, int y) {
    // An area smaller than the view gives an upper bound of 0 and so stays at the origin.
    delta_.x = std::clamp(x, 0, std::max(limit_.x - width(), 0));
    delta_.y = std::clamp(y, 0, std::max(limit_.y - height(), 0));
    syncBars();
}

void Scroller::syncBars() {
    // Setting the horizontal bar can broadcast back here before the vertical bar has its new
    // value; without the flag the handler would overwrite delta_.y with the old one.
    if (syncing_) return;
    syncing_ = true;
    if (hBar_)
        hBar_->setParams(delta_.x, 0, std::max(limit_.x - width(), 0), std::max(width() - 1, 1), 1);
    if (vBar_)
        vBar_->setParams(delta_.y, 0, std::max(limit_.y - height(), 0), std::max(height() - 1, 1),
                         1);
    syncing_ = false;
}

void Scroller::draw(TextCanvas& c) {
    c.fill(extent(), ' ', attr(ColorRole::ScrollerNormal));
}

void Scroller::handleEvent(Event& event) {
    View::handleEvent(event);
    // The last test matters when a bar is absent: a broadcast with null info would otherwise match
    // the null pointer.
    if (event.what == EventType::Broadcast && event.command == cmScrollBarChanged &&
        (event.info == hBar_ || event.info == vBar_) && event.info) {
        if (!syncing_) {
            delta_.x = hBar_ ? hBar_->value() : delta_.x;
            delta_.y = vBar_ ? vBar_->value() : delta_.y;
        }
        return;
    }
    if (event.what == EventType::MouseWheel) {
        scrollTo(delta_.x, delta_.y + event.mouse.wheel * 3);
        event.clear();
        return;
    }
    if (event.what != EventType::KeyDown || !focused()) return;
    switch (event.key.code) {
    case kbUp:
        scrollTo(delta_.x, delta_.y - 1);
        break;
    case kbDown:
        scrollTo(delta_.x, delta_.y + 1);
        break;
    case kbPgUp:
        scrollTo(delta_.x, delta_.y - (height() - 1));
        break;
    case kbPgDn:
        // One row of the previous page stays in view: a height of 20 moves by 19.
        scrollTo(delta_.x, delta_.y + (height() - 1));
        break;
    case kbHome:
        scrollTo(0, 0);
        break;
    case kbEnd:
        // scrollTo cuts this to limit_.y - height(), which puts the last row at the bottom.
        scrollTo(delta_.x, limit_.y);
        break;
    case kbLeft:
    case kbRight:
        // Left and Right stay free for the dialog when there is nothing to scroll sideways.
        if (limit_.x <= width()) return;
        scrollTo(delta_.x + (event.key.code == kbLeft ? -1 : 1), delta_.y);
        break;
    default:
        return;
    }
    event.clear();
}

} // namespace tolv::tv
