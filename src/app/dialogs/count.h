#pragma once
// The count dialog: asks for one whole number within [MinV, MaxV] (the runs use 1 ... 5
// for the number of values and 4 ... 25 for the number of points). Its data record is
// one text of at most 4 characters, handed in and received as for TChangeValue; the
// caller converts the accepted text itself (engine::parseWhole).
//
//     THowManyItems dlg(tv::Rect(15, 6, 65, 14), "Сколько значений ?"_866, 1, 5);
//     tv::DataRecord data{std::string("3")};
//     if (app.execView(dlg, &data) == tv::cmOK) ...
//
// Layout: empty title; the comment centred on row 2; the input line (6 columns,
// centred) on row 3, focused; "~В~вод" (cmOK, default) at (3, H-3)-(13, H-1);
// "~О~тмена" (cmCancel) at (W-13, H-3)-(W-3, H-1). A refused text gets a warning
// box ("Недопустимый символ !" or "Значение должно быть от MIN до MAX !") and the
// dialog stays open.
#include <cstdint>
#include <string>

#include "tv/dialog.h"

namespace tolv::app {

class THowManyItems : public tv::Dialog {
public:
    THowManyItems(const tv::Rect& Bounds, std::string StrComment, std::uint16_t Min,
                  std::uint16_t Max);

    void handleEvent(tv::Event& event) override;

    std::uint16_t MinV;
    std::uint16_t MaxV;
};

} // namespace tolv::app
