#pragma once
// The row list of the parameter dialog: rows 1 ... 21 of the parameter table, 11 at a
// time, with the highlighted row FocusedString (always a parameter row). Up and Down
// move the highlight, skipping the group titles, and scroll it into view in their
// own direction; the scroll bar, the wheel and the paging keys move only the view. A
// click on a parameter row highlights it (a double click also asks to edit it);
// a click on a group title changes nothing.
// Colours are fixed attributes: 0Fh group titles, 17h parameter rows, 39h the
// highlighted row.
#include <cstdint>

#include "engine/param_table.h"
#include "tv/scroller.h"

namespace tolv::app {

class TInputScroller : public tv::Scroller {
public:
    static constexpr std::uint8_t kGroupAttr = 0x0F;
    static constexpr std::uint8_t kRowAttr = 0x17;
    static constexpr std::uint8_t kFocusedAttr = 0x39;

    // Limit 70 x (rows - 1); FocusedString starts at 2.
    TInputScroller(const tv::Rect& Bounds, tv::ScrollBar* VS, const engine::TMyColl& table);

    int FocusedString() const { return focused_; }

    // Scrolls the least that shows the highlighted row: from above as Up leaves the
    // view (the line over the row stays in sight), from below as Down does.
    void scrollFocusedIntoView();

    // The line drawn for table row `row` (code page 866), the list's width wide.
    std::string lineText(int row) const;

    void draw(tv::TextCanvas& canvas) override;
    void handleEvent(tv::Event& event) override;

private:
    bool isGroupRow(int row) const;
    // Scrolls the view; false when it could not move.
    bool scrollBy(int lines);

    const engine::TMyColl& table_;
    int focused_ = 2;
};

} // namespace tolv::app
