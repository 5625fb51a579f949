#pragma once
// Building blocks of the program's dialogs: a one-line static text, a button and an
// input line that centre themselves horizontally in the dialog they are inserted into
// (only their row, and for the input line its width, are the caller's).
//
//     dialog.insert(std::make_unique<TMyStaticText>(2, "Программа TOLV"_866));
//
// TMyStaticText(Y, text): one row, exactly as wide as the text (code page 866).
#include <string>

#include "tv/static_text.h"

namespace tolv::app {

class TMyStaticText : public tv::StaticText {
public:
    TMyStaticText(int Y, std::string AText);
};

} // namespace tolv::app
