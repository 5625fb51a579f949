/*
 * Edits a byte string through a cursor, a selection and a scroll offset. Each change of text or
 * cursor must be followed by adjustFirst(), which keeps the cursor inside the visible part and
 * places it on screen. Keys the field has no use for stay uncleared, so other views can act on
 * them.
 */
#include "tv/input_line.h"

#include <algorithm>

namespace tolv::tv {

InputLine::InputLine(const Rect& bounds, int maxLength)
    : View(bounds), maxLength_(std::max(maxLength, 0)) {
    setOptions(ofSelectable, true);
    setState(sfCursorVis, true);
}

void InputLine::setText(std::string text) {
    if (static_cast<int>(text.size()) > maxLength_) text.resize(static_cast<size_t>(maxLength_));
    text_ = std::move(text);
    selectAll(true);
}

void InputLine::setData(const DataValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) setText(*s);
}

void InputLine::selectAll(bool enable) {
    selStart_ = 0;
    selEnd_ = enable ? static_cast<int>(text_.size()) : 0;
    // The cursor goes to the end whether the text is selected or not, so losing the focus also
    // scrolls a long text to its end.
    curPos_ = static_cast<int>(text_.size());
    firstPos_ = 0;
    adjustFirst();
}

void InputLine::focusChanged(bool gained) {
    selectAll(gained);
}

void InputLine::adjustFirst() {
    const int room = std::max(width() - 2, 1);
    if (static_cast<int>(text_.size()) <= room) {
        // A text that fits shows whole; the cursor after its last character
        // stands in the cell of the right arrow, which has nothing to show.
        firstPos_ = 0;
    } else {
        if (curPos_ < firstPos_) firstPos_ = curPos_;
        // One cell is left for the cursor behind the text: with 10 cells, 15 characters and the
        // cursor at 15 the offset becomes 6, characters 6-14 show and the cursor stands in column
        // 10.
        if (curPos_ - firstPos_ >= room) firstPos_ = curPos_ - room + 1;
    }
    firstPos_ = std::max(firstPos_, 0);
    setCursor(curPos_ - firstPos_ + 1, 0);
}

void InputLine::deleteSelection() {
    text_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selEnd_ - selStart_));
    // The cursor takes the place of the removed text, so a typed character goes in there.
    // Scrolling is left to the caller.
    curPos_ = selStart_;
    selStart_ = selEnd_ = 0;
}

void InputLine::draw(TextCanvas& c) {
    const bool on = focused();
    const uint8_t normal = attr(ColorRole::InputNormal);
    const uint8_t selected = attr(ColorRole::InputSelected);
    const uint8_t arrows = attr(ColorRole::InputArrows);
    c.fill(extent(), ' ', normal);
    const int room = width() - 2;
    for (int i = 0; i < room; ++i) {
        int k = firstPos_ + i;
        if (k >= static_cast<int>(text_.size())) break;
        // The selection is kept but not shown while another view has the focus.
        bool sel = on && k >= selStart_ && k < selEnd_;
        c.put(1 + i, 0, static_cast<uint8_t>(text_[static_cast<size_t>(k)]),
              sel ? selected : normal);
    }
    if (firstPos_ > 0) c.put(0, 0, 0x11, arrows);
    if (static_cast<int>(text_.size()) - firstPos_ > room) c.put(width() - 1, 0, 0x10, arrows);
}

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == EventType::MouseDown) {
        int x = makeLocal(event.mouse.where).x;
        // Column 1 holds the first visible character. A click on the left arrow, column 0, gives
        // the one before it, so the text scrolls by one; clicks past the end go to the end.
        curPos_ = std::clamp(firstPos_ + x - 1, 0, static_cast<int>(text_.size()));
        selStart_ = selEnd_ = 0;
        adjustFirst();
        event.clear();
        return;
    }
    if (event.what != EventType::KeyDown || !focused()) return;
    const int len = static_cast<int>(text_.size());
    switch (event.key.code) {
    case kbLeft:
        curPos_ = std::max(curPos_ - 1, 0);
        selStart_ = selEnd_ = 0;
        break;
    case kbRight:
        curPos_ = std::min(curPos_ + 1, len);
        selStart_ = selEnd_ = 0;
        break;
    case kbHome:
        curPos_ = 0;
        selStart_ = selEnd_ = 0;
        break;
    case kbEnd:
        curPos_ = len;
        selStart_ = selEnd_ = 0;
        break;
    case kbBack:
        if (hasSelection())
            deleteSelection();
        else if (curPos_ > 0)
            text_.erase(static_cast<size_t>(--curPos_), 1);
        break;
    case kbDel:
        if (hasSelection())
            deleteSelection();
        else if (curPos_ < len)
            text_.erase(static_cast<size_t>(curPos_), 1);
        break;
    default: {
        uint8_t ch = event.key.ch;
        if (ch < 0x20) return; // not a typed character: leave it to others
        if (hasSelection()) deleteSelection();
        // In a full field the character is dropped, yet the event is still cleared below and
        // reaches nobody else.
        if (static_cast<int>(text_.size()) < maxLength_) {
            text_.insert(static_cast<size_t>(curPos_), 1, static_cast<char>(ch));
            ++curPos_;
        }
        break;
    }
    }
    adjustFirst();
    event.clear();
}

} // namespace tolv::tv
