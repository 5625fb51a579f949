#pragma once
// The value dialog: asks for one real number within [MinVal, MaxVal]. Its data record
// is one text (at most LengthInputLine characters): hand in the starting text, get the
// typed text back when it ends with OK. A refused text opens TValueErrorDlg on the
// desktop and the dialog stays open with the text as typed.
//
//     TChangeValue dlg(tv::Rect(10, 6, 65, 15), "Смена значения"_866, description,
//                      -999.99, 999.99, 7);
//     tv::DataRecord data{std::string("220")};
//     if (app.execView(dlg, &data) == tv::cmOK) text = std::get<std::string>(data[0]);
//
// Layout: description centred on row 2; input line LengthInputLine + 2 wide on row
// H - 5, centred, focused; the unit and the range centred on row H - 4; "Ввод" (cmOK, default) at
// (3, H-3)-(15, H-1); "Отмена" (cmCancel) at (W-15, H-3)-(W-3, H-1).
#include <cstdint>
#include <string>
#include <string_view>

#include "tv/dialog.h"

namespace tolv::app {

class TChangeValue : public tv::Dialog {
public:
    // `Unit` is shown with the range on row H - 4 before anything is typed.
    TChangeValue(const tv::Rect& Bounds, std::string WTitle, std::string DescriptionText,
                 double MinValue, double MaxValue, int LengthInputLine, std::string_view Unit = {});

    // True when the text is a number within the range; otherwise retcode is 1 (not a
    // number) or 2 (out of range). `Index` (the row edited) does not matter.
    bool VerifyNewValue(std::string_view NewValueStr, int Index, std::uint8_t& retcode) const;

    void handleEvent(tv::Event& event) override;

    double MinVal;
    double MaxVal;
};

} // namespace tolv::app
