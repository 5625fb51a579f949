/*
 * Shows the table in the store as a modal dialog and passes it on for printing. fitRows settles
 * the width before the base dialog is built; the constructor then places headings, list, ruler,
 * notes and buttons from the size that results. The store is shared with the caller and changed
 * here: short tables get filler rows, and the genuine count is put aside first. handleEvent adds
 * the arrow keys and the print command to what the dialog does itself.
 */
#include "app/views/result_table.h"

#include "app/views/help.h"

#include <algorithm>
#include <memory>

#include "app/printing/table_printout.h"
#include "app/views/result_rows.h"
#include "app/widgets/centred_button.h"
#include "app/widgets/centred_text.h"
#include "engine/table_store.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/cell_buffer.h"
#include "tv/scroll_bar.h"
#include "tv/static_text.h"

namespace tolv::app {

using namespace tolv::text::literals;

namespace {

// Columns of the viewer besides the text of its rows: the frame, the margins, the
// list's first column and the scroll bar.
constexpr int kColumnsBesideRows = 10;

} // namespace

// Widens evenly, an odd column going to the right, then shifts the whole rectangle back onto the
// screen. With bounds from column 10 to 60 and a longest row of 67, need is 77 and grow is 27: the
// edges become -3 and 74, and the shift gives 0 to 77.
tv::Rect TTableCharacteristic::fitRows(const tv::Rect& bounds, const engine::TableStore& store) {
    size_t longest = 0;
    for (int i = 1; i <= store.CountCharacterStrings; ++i)
        longest = std::max(longest, store.StringsCharacter[i].size());
    // The cap at the screen width ensures that shifting one edge back below cannot push the other
    // one off the screen.
    const int need = std::min(static_cast<int>(longest) + kColumnsBesideRows, tv::kScreenWidth);
    tv::Rect r = bounds;
    const int grow = need - r.width();
    if (grow <= 0) return r;
    r.a.x -= grow / 2;
    r.b.x += grow - grow / 2;
    if (r.b.x > tv::kScreenWidth) {
        r.a.x -= r.b.x - tv::kScreenWidth;
        r.b.x = tv::kScreenWidth;
    }
    if (r.a.x < 0) {
        r.b.x -= r.a.x;
        r.a.x = 0;
    }
    return r;
}

// The viewer keeps references to `store` and `printer`, so both must outlive it; `notes` is read
// only during construction.
TTableCharacteristic::TTableCharacteristic(const tv::Rect& bounds, engine::TableStore& store,
                                           const Printer& printer,
                                           const std::vector<std::string>& notes)
    : tv::Dialog(fitRows(bounds, store), ""), store_(store), printer_(printer) {
    setHelpContext(hcTable);
    // Taken from the finished dialog, not from `bounds`, which fitRows may have widened.
    const int W = width(), H = height();
    // Slots 0 down to -5 hold the caption, headings, rulers and the empty row; data rows start at
    // slot 1.
    const auto& s = store.StringsCharacter;
    insert(std::make_unique<TMyStaticText>(1, s[0]));
    insert(std::make_unique<TMyStaticText>(2, s[-4]));
    insert(std::make_unique<TMyStaticText>(3, s[-3]));
    insert(std::make_unique<TMyStaticText>(4, s[-2]));

    auto bar = std::make_unique<tv::ScrollBar>(tv::Rect(W - 5, 5, W - 4, H - 5));
    const tv::Rect listArea(4, 5, W - 5, H - 5);
    // Saved before the padding raises CountCharacterStrings, or the filler rows would count as
    // genuine. In a viewer 21 rows high the list has 11, so a table of 3 rows gets 8 fillers.
    store.CountPrintedStrings = store.CountCharacterStrings;
    while (store.CountCharacterStrings < listArea.height()) engine::appendRow(store, s[-5]);
    // Made after the padding, as the list fixes its range when constructed.
    list_ = insert(std::make_unique<TCharacteristicList>(listArea, bar.get(), store));
    insert(std::move(bar));

    // Under the list where the list draws its text; in a viewer widened for wider
    // rows, under the headings instead, which stay centred.
    const int rulerX = std::max(5, (W - static_cast<int>(s[-1].size())) / 2);
    insert(std::make_unique<tv::StaticText>(tv::Rect(rulerX, H - 5, W - 5, H - 4), s[-1]));
    if (!notes.empty()) {
        std::string line;
        for (const std::string& note : notes) line += (line.empty() ? "" : " ") + note;
        // The minimum means the line is only ever shortened, to the W - 4 columns between the
        // margins; resize alone would also lengthen a short one.
        line.resize(std::min(line.size(), static_cast<size_t>(W - 4)));
        insert(std::make_unique<tv::StaticText>(tv::Rect(2, H - 4, W - 2, H - 3), line));
    }
    insert(std::make_unique<tv::Button>(tv::Rect(3, H - 3, 15, H - 1), std::string("~Д~альше"_tr),
                                        tv::cmOK, tv::Button::bfDefault));
    insert(std::make_unique<TMyButton>(H - 3, 8, std::string("Печать"_tr), cmPrintChar,
                                       tv::Button::bfNormal));
    insert(std::make_unique<tv::Button>(tv::Rect(W - 15, H - 3, W - 3, H - 1),
                                        std::string("Отмена"_tr), tv::cmCancel,
                                        tv::Button::bfNormal));
    list_->focus();
}

void TTableCharacteristic::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::KeyDown) {
        if (event.key.code == tv::kbRight) selectNext(false);
        if (event.key.code == tv::kbLeft) selectNext(true);
    }
    // The command is used up here even when application() gives null and nothing can be printed;
    // the dialog's own handler does not see it. Only a true result from PrintCharacteristic raises
    // the count.
    if (event.what == tv::EventType::Command && event.command == cmPrintChar) {
        event.clear();
        if (tv::Application* app = application()) {
            if (PrintCharacteristic(*app, store_, printer_)) ++prints_;
        }
        return;
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
