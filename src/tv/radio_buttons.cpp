/*
 * Lays out a list of items in columns, top to bottom and then rightwards, and keeps one of them
 * selected by its index. itemPos and itemAt convert between index and cell with the same column
 * width and view height, so drawing, clicks and the text cursor agree on the layout. Clicks,
 * arrows and hot letters all end in setValue, which limits the index and puts the text cursor on
 * the bullet's cell.
 */
#include "tv/radio_buttons.h"

#include <algorithm>

namespace tolv::tv {

RadioButtons::RadioButtons(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
    setOptions(ofSelectable | ofPreProcess | ofPostProcess, true);
    setState(sfCursorVis, true);
    setCursor(2, 0);
}

void RadioButtons::setValue(int v) {
    // With no items the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (items_.empty()) return;
    value_ = std::clamp(v, 0, static_cast<int>(items_.size()) - 1);
    Point p = itemPos(value_);
    setCursor(p.x + 2, p.y);
}

void RadioButtons::setData(const DataValue& v) {
    if (auto* i = std::get_if<int>(&v)) setValue(*i);
}

int RadioButtons::columnWidth() const {
    int w = 0;
    // Five cells for the mark and one blank after the text; the widest item sets the width of
    // every column.
    for (const auto& s : items_) w = std::max(w, visibleLength(s) + 6);
    return w;
}

Point RadioButtons::itemPos(int i) const {
    int h = std::max(height(), 1);
    // With a height of 3, item 4 lands in column 1, row 1.
    return {(i / h) * columnWidth(), i % h};
}

int RadioButtons::itemAt(Point local) const {
    int cw = std::max(columnWidth(), 1);
    int i = (local.x / cw) * std::max(height(), 1) + local.y;
    return i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
}

void RadioButtons::draw(TextCanvas& c) {
    const bool on = focused();
    const uint8_t normal = attr(ColorRole::ClusterNormal);
    const uint8_t selected = attr(ColorRole::ClusterSelected);
    const uint8_t hot = attr(ColorRole::ClusterShortcut);
    c.fill(extent(), ' ', normal);
    for (size_t i = 0; i < items_.size(); ++i) {
        Point p = itemPos(static_cast<int>(i));
        bool isSel = on && static_cast<int>(i) == value_;
        uint8_t a = isSel ? selected : normal;
        c.text(p.x, p.y, " ( ) ", a);
        if (static_cast<int>(i) == value_) c.put(p.x + 2, p.y, 0x07, a); // bullet
        c.hotText(p.x + 5, p.y, items_[i], a, hot);
    }
}

void RadioButtons::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == EventType::MouseDown) {
        int i = itemAt(makeLocal(event.mouse.where));
        if (i >= 0) setValue(i);
        // A click that hits no item is consumed too, with the value unchanged.
        event.clear();
        return;
    }
    if (event.what != EventType::KeyDown) return;
    const KeyCode k = event.key.code;
    const int n = static_cast<int>(items_.size());
    if (isCurrent() && focused() && n > 0) {
        int h = std::max(height(), 1);
        int move = 0;
        if (k == kbUp)
            move = -1;
        else if (k == kbDown)
            move = 1;
        else if (k == kbLeft)
            move = value_ - h >= 0 ? -h : 0;
        else if (k == kbRight)
            move = value_ + h < n ? h : 0;
        if (k == kbUp || k == kbDown || k == kbLeft || k == kbRight) {
            // Up and Down wrap: with 5 items, Up from 0 gives (-1 % 5 + 5) % 5 = 4. Left and Right
            // stop at the outer columns, where move is 0.
            if (k == kbUp || k == kbDown)
                setValue(((value_ + move) % n + n) % n);
            else
                setValue(value_ + move);
            event.clear();
            return;
        }
        // The selection already follows the arrows, so Space has nothing to change and is only
        // consumed.
        if (k == kbSpace) {
            event.clear();
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        uint8_t hotCh = hotLetter(items_[static_cast<size_t>(i)]);
        if (!hotCh) continue;
        bool alt = event.key.ch == 0 && k == altKeyForLetter(hotCh);
        // A plain letter counts only in the post-process phase or while the group has the focus,
        // so typing meant for another control does not change the selection.
        bool plain = event.key.ch && upperCp866(event.key.ch) == upperCp866(hotCh) &&
                     (inPostProcess() || (isCurrent() && focused()));
        if (alt || plain) {
            focus();
            setValue(i);
            event.clear();
            return;
        }
    }
}

} // namespace tolv::tv
