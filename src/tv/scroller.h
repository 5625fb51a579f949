#pragma once
// A view onto a larger area: `delta` is the top-left cell of the area that is shown,
// `limit` the size of the whole area. Linked scroll bars show and change delta. Up,
// Down, PgUp, PgDn, Home and End scroll while it is focused; a derived view that wants
// the keys for itself handles them first and clears the event. Derived views draw the
// area from delta.
#include "tv/view.h"

namespace tolv::tv {

class ScrollBar;

class Scroller : public View {
public:
    Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

    Point delta() const { return delta_; }
    Point limit() const { return limit_; }
    void setLimit(int x, int y);
    // Scrolls to (x, y), kept within 0 … limit − size.
    void scrollTo(int x, int y);
    ScrollBar* hScrollBar() const { return hBar_; }
    ScrollBar* vScrollBar() const { return vBar_; }

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    void syncBars();

    ScrollBar* hBar_;
    ScrollBar* vBar_;
    Point delta_;
    Point limit_;
    bool syncing_ = false;
};

} // namespace tolv::tv
