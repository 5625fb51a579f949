#pragma once
// A button centred horizontally in its dialog.
//
//     dialog.insert(std::make_unique<TMyButton>(13, 8, "Дальше"_866, tv::cmOK,
//     tv::Button::bfDefault));
//
// TMyButton(Y, Length, text, command, flags): rows Y and Y + 1 (face and shadow),
// Length + 4 columns wide; flags 1 (bfDefault) makes it the default button.
#include <cstdint>
#include <string>

#include "tv/button.h"

namespace tolv::app {

class TMyButton : public tv::Button {
public:
    TMyButton(int Y, int Length, std::string AText, tv::Command ACommand, std::uint8_t AFlags);
};

} // namespace tolv::app
