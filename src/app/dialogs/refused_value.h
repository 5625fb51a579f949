#pragma once
// The error dialog for one refused value (cyan, titled "Ошибка"):
//   kind 1 (vekBadCharacter): "Недопустимый символ !!!";
//   kind 2 (vekOutOfRange):   "Недопустимое значение !!!", "Значение должно быть",
//                             "между MIN и MAX !" (bounds as formatBound writes them).
// An "Ok" button; Ok and Esc close it.
//
//     TValueErrorDlg dlg(TValueErrorDlg::boundsFor(2), 2, -999.99, 999.99);
//     app.execView(dlg);
#include <cstdint>

#include "tv/dialog.h"

namespace tolv::app {

class TValueErrorDlg : public tv::Dialog {
public:
    static constexpr std::uint8_t vekBadCharacter = 1;
    static constexpr std::uint8_t vekOutOfRange = 2;

    TValueErrorDlg(const tv::Rect& Bounds, std::uint8_t TypeOfMessage, double Min, double Max);

    // Where the value dialog opens it on the desktop: 40 x 7 for kind 1, 40 x 11 for 2.
    static tv::Rect boundsFor(std::uint8_t TypeOfMessage);
};

} // namespace tolv::app
