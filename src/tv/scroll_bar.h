#pragma once
// A vertical (one column wide) or horizontal scroll bar: arrows at the ends, a shaded
// track and an indicator at the value's place. Clicks on the arrows step by arStep,
// on the track by pgStep; every change of the value is broadcast to the owner as
// cmScrollBarChanged with the bar as info, so the linked list or scroller follows.
#include "tv/view.h"

namespace tolv::tv {

class ScrollBar : public View {
public:
    explicit ScrollBar(const Rect& bounds);

    bool vertical() const { return width() == 1; }
    int value() const { return value_; }
    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    int pageStep() const { return pgStep_; }
    void setParams(int value, int min, int max, int pgStep, int arStep);
    void setValue(int value) { setParams(value, min_, max_, pgStep_, arStep_); }
    // Position of the indicator along the track (from the first arrow at 0).
    int indicatorPos() const;

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    int length() const { return vertical() ? height() : width(); }

    int value_ = 0;
    int min_ = 0;
    int max_ = 0;
    int pgStep_ = 1;
    int arStep_ = 1;
};

} // namespace tolv::tv
