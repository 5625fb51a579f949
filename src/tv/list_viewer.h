#pragma once
// A scrolling list of `range` lines with one focused line. Derived views give the
// text of each line (getText). Up/Down/PgUp/PgDn/Home/End move the focus and scroll as
// needed; a click focuses a line, a double click (or Space) selects it: the owner gets
// the broadcast cmListItemSelected. A linked vertical scroll bar shows and moves the
// focused line. Texts are drawn from the second column.
#include <string>

#include "tv/view.h"

namespace tolv::tv {

class ScrollBar;

class ListViewer : public View {
public:
    ListViewer(const Rect& bounds, ScrollBar* vScrollBar);

    int range() const { return range_; }
    void setRange(int range);
    int focusedItem() const { return focused_; }
    int topItem() const { return topItem_; }
    void focusItem(int item);
    ScrollBar* vScrollBar() const { return vBar_; }

    // The text of line `item` (from 0), at most maxLength characters are shown.
    virtual std::string getText(int item, int maxLength) const = 0;
    // Reaction to a selected line: by default the broadcast to the owner.
    virtual void selectItem(int item);
    // Called after the focused line has changed.
    virtual void itemFocused(int /*item*/) {}

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    void syncBar();

    ScrollBar* vBar_;
    int range_ = 0;
    int focused_ = 0;
    int topItem_ = 0;
    bool syncing_ = false;
};

} // namespace tolv::tv
