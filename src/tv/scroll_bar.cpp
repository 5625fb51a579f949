/*
 * Holds a value within a range, draws it as an indicator between two arrows and turns clicks and
 * wheel turns into new values. Every change goes through setParams, which clamps the value and
 * notifies the owner. Drawing and hit testing share indicatorPos, so a click is judged against the
 * place shown.
 */
#include "tv/scroll_bar.h"

#include <algorithm>

#include "tv/group.h"

namespace tolv::tv {

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {}

void ScrollBar::setParams(int value, int min, int max, int pgStep, int arStep) {
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    bool changed = value != value_;
    value_ = value, min_ = min, max_ = max, pgStep_ = std::max(pgStep, 1),
    arStep_ = std::max(arStep, 1);
    // Sent after all fields are stored, so a receiver reads the new state; a change of range or
    // steps alone sends nothing.
    if (changed && owner()) message(owner(), EventType::Broadcast, cmScrollBarChanged, this);
}

int ScrollBar::indicatorPos() const {
    int track = length() - 3;
    if (track < 0) return 1;
    if (max_ == min_) return 1;
    // Half the divisor is added to round to the nearest cell: length 10 gives track 7, and value
    // 50 in 0 … 100 gives 1 + (350 + 50) / 100 = 5.
    return 1 + static_cast<int>((static_cast<long>(value_ - min_) * track + (max_ - min_) / 2) /
                                (max_ - min_));
}

void ScrollBar::draw(TextCanvas& c) {
    const uint8_t page = attr(ColorRole::ScrollBarPage), ctl = attr(ColorRole::ScrollBarControls);
    const int n = length();
    auto put = [&](int i, uint8_t ch, uint8_t a) {
        if (vertical())
            c.put(0, i, ch, a);
        else
            c.put(i, 0, ch, a);
    };
    for (int i = 1; i < n - 1; ++i) put(i, 0xB1, page);
    put(0, vertical() ? 0x1E : 0x11, ctl);
    put(n - 1, vertical() ? 0x1F : 0x10, ctl);
    if (n >= 3) put(indicatorPos(), 0xFE, ctl);
}

void ScrollBar::handleEvent(Event& event) {
    if (event.what == EventType::MouseWheel) {
        setValue(value_ + event.mouse.wheel * arStep_ * 3);
        event.clear();
        return;
    }
    if (event.what != EventType::MouseDown) return;
    Point p = makeLocal(event.mouse.where);
    int i = vertical() ? p.y : p.x;
    int n = length();
    if (i == 0)
        setValue(value_ - arStep_);
    else if (i == n - 1)
        setValue(value_ + arStep_);
    else if (i < indicatorPos())
        setValue(value_ - pgStep_);
    else if (i > indicatorPos())
        setValue(value_ + pgStep_);
    event.clear();
}

} // namespace tolv::tv
