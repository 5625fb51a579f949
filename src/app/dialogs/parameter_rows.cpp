/*
 * Draws the parameter table as a scrolling list and keeps one highlighted row in it. The scroll
 * offset and the highlight are separate: delta().y moves the view, focused_ names a table row, and
 * the first visible row is delta().y + 1. Key handling changes focused_ first and then scrolls
 * until the row is in view, while a double click only posts cmChangeValue and leaves the editing
 * to the owner.
 */
#include "app/dialogs/parameter_rows.h"

#include "app/shell/commands.h"
#include "text/literal.h"

namespace tolv::app {

using namespace text::literals;

namespace {

constexpr int kLastRow = 21;

// Pads `s` with blanks up to `width` characters (nothing is cut).
void padTo(std::string& s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

} // namespace

TInputScroller::TInputScroller(const tv::Rect& Bounds, tv::ScrollBar* VS,
                               const engine::TMyColl& table)
    : tv::Scroller(Bounds, nullptr, VS), table_(table) {
    // Table row 0 is never drawn, since the view starts at delta().y + 1, so there is one line
    // fewer to scroll than the table has rows.
    setLimit(70, table_.count() - 1);
}

bool TInputScroller::isGroupRow(int row) const {
    return row >= 0 && row < table_.count() && table_.at(row).Flag == engine::kGroupRowFlag;
}

// The separators stand at columns 47, 57 and 62 and the text after each starts two further on, at
// 49, 59 and 64. Padding counts bytes, which equals columns only because the text is in a one-byte
// code page. A row outside the table, or with another flag, comes out blank.
std::string TInputScroller::lineText(int row) const {
    const size_t width = static_cast<size_t>(this->width());
    std::string line;
    if (row >= 0 && row < table_.count()) {
        const engine::TParamStr& r = table_.at(row);
        if (r.Flag == engine::kGroupRowFlag) {
            line = r.Name;
            const std::string_view dash = "─"_866;
            while (line.size() < width) line += dash;
        } else if (r.Flag == engine::kParameterRowFlag) {
            const std::string_view bar = "│ "_866;
            line = " " + r.Name;
            padTo(line, 47);
            line += bar;
            line += r.Abbrev;
            padTo(line, 57);
            line += bar;
            line += r.Dimension;
            padTo(line, 62);
            line += bar;
            line += r.Value;
        }
    }
    padTo(line, width);
    line.resize(width);
    return line;
}

void TInputScroller::draw(tv::TextCanvas& canvas) {
    for (int j = 0; j < height(); ++j) {
        const int row = delta().y + 1 + j;
        std::uint8_t attr = kRowAttr;
        if (isGroupRow(row))
            attr = kGroupAttr;
        else if (row == focused_)
            attr = kFocusedAttr;
        canvas.text(0, j, lineText(row), attr);
    }
}

// The result ends the scrolling loops below: at the limit the offset stays put and they stop
// instead of spinning.
bool TInputScroller::scrollBy(int lines) {
    const int before = delta().y;
    scrollTo(delta().x, before + lines);
    return delta().y != before;
}

void TInputScroller::scrollFocusedIntoView() {
    if (focused_ < delta().y + 1) {
        while (delta().y + 2 > focused_ && scrollBy(-1)) {
        }
    }
    while (delta().y + height() < focused_ && scrollBy(1)) {
    }
}

void TInputScroller::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::MouseDown) {
        const tv::Point p = makeLocal(event.mouse.where);
        const int row = delta().y + 1 + p.y;
        // Title rows and rows outside 2 ... 21 leave the highlight alone, yet the click is still
        // consumed below.
        if (p.y >= 0 && p.y < height() && row >= 2 && row <= kLastRow && !isGroupRow(row)) {
            focused_ = row;
            if (event.mouse.doubleClick) putEvent(tv::Event::commandEvent(cmChangeValue, this));
        }
        event.clear();
        return;
    }
    if (event.what == tv::EventType::KeyDown && focused()) {
        if (event.key.code == tv::kbUp) {
            --focused_;
            // One extra step is enough as long as no two titles adjoin. Above row 2 there is only
            // the title in row 1, so the highlight returns to 2 and the view goes to the top to
            // show that title.
            if (isGroupRow(focused_)) {
                if (focused_ == 1) {
                    focused_ = 2;
                    scrollTo(delta().x, 0);
                } else {
                    --focused_;
                }
            }
            // Keep the line above the highlight in view (the group title).
            while (delta().y + 2 > focused_ && scrollBy(-1)) {
            }
            event.clear();
            return;
        }
        if (event.key.code == tv::kbDown) {
            // The last visible row is delta().y + height(): with 11 rows and offset 0, moving to
            // row 12 scrolls once and shows rows 2 ... 12.
            if (focused_ < kLastRow) {
                ++focused_;
                if (isGroupRow(focused_)) ++focused_;
            }
            while (delta().y + height() < focused_ && scrollBy(1)) {
            }
            event.clear();
            return;
        }
    }
    tv::Scroller::handleEvent(event);
}

} // namespace tolv::app
