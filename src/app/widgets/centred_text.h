#pragma once
// A one-line static text centred horizontally in the dialog it is inserted into;
// only its row is the caller's. Its kin centre themselves the same way:
// TMyButton (centred_button.h), TMyInputLine (centred_input_line.h), TMyListViewer
// (centred_list.h).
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
