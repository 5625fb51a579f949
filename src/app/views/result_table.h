#pragma once
// The modal viewer of the table in the store: caption and headings above a scrolling
// list of the rows, the bottom ruler under it, and "Дальше" (OK), "Печать" and
// "Отмена" (Cancel). A table shorter than the list is padded in the store with empty
// boxed rows; CountPrintedStrings keeps the genuine count for printing. Left and Right
// move the focus between the list and the buttons. A viewer too narrow for the rows
// of its table (the 67-character invalid-data rows of a narrower table) grows on both
// sides until the rows show whole.
//
//     TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), state.table, printer);
//     tv::Command how = app.execView(viewer);
#include <string>
#include <vector>

#include "app/printing/printer.h"
#include "engine/state.h"
#include "tv/dialog.h"

namespace tolv::app {

inline constexpr tv::Command cmPrintChar = 1050;

class TCharacteristicList;

class TTableCharacteristic : public tv::Dialog {
public:
    // `notes` (code page 866): the points of the curve outside the model's range, shown
    // in the row between the bottom ruler and the buttons, one after another as far
    // as the row holds them.
    TTableCharacteristic(const tv::Rect& bounds, engine::TableStore& store, const Printer& printer,
                         const std::vector<std::string>& notes = {});

    void handleEvent(tv::Event& event) override;

    // `bounds` widened, within the 80 columns of the screen, so that every row of the
    // table shows whole in the list.
    static tv::Rect fitRows(const tv::Rect& bounds, const engine::TableStore& store);

    TCharacteristicList* list() const { return list_; }
    // How often "Печать" sent lines (answered Yes), for the run's records.
    int printCount() const { return prints_; }

private:
    engine::TableStore& store_;
    const Printer& printer_;
    TCharacteristicList* list_ = nullptr;
    int prints_ = 0;
};

} // namespace tolv::app
