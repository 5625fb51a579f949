#pragma once
// The general message dialog: a title and 1 to 10 centred lines in a cyan dialog,
// centred horizontally on the desktop, with an "Ok" button. Ok and Esc close it.
//
//     TStaticStrings s{"Внимание !!!"_866, "first line", "second line"};
//     TUniversalStaticText dlg(s, 2);
//     app.execView(dlg); // the result is not used
//
// Width: longest line + 7; rows: lines + 6, placed vertically as boundsFor rounds it.
#include <array>
#include <string>

#include "tv/dialog.h"

namespace tolv::app {

// [0] the title, [1 ... 10] the lines (code page 866).
using TStaticStrings = std::array<std::string, 11>;

class TUniversalStaticText : public tv::Dialog {
public:
    TUniversalStaticText(const TStaticStrings& Strings, int CountStrings);

    // The bounds the dialog is built with, before it is centred horizontally.
    static tv::Rect boundsFor(const TStaticStrings& Strings, int CountStrings);
};

} // namespace tolv::app
