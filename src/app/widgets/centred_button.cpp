/*
 * Makes a button whose column comes from centring: Length 8 gives bounds 1 to 13, so 12 columns,
 * and only that width counts.
 */
#include "app/widgets/centred_button.h"

namespace tolv::app {

TMyButton::TMyButton(int Y, int Length, std::string AText, tv::Command ACommand,
                     std::uint8_t AFlags)
    : tv::Button(tv::Rect(1, Y, Length + 5, Y + 2), std::move(AText), ACommand, AFlags) {
    setOptions(ofCenterX, true);
}

} // namespace tolv::app
