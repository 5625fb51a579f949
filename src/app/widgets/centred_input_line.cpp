/*
 * Makes an input line whose column in `Bounds` gives way to centring through ofCenterX.
 */
#include "app/widgets/centred_input_line.h"

namespace tolv::app {

TMyInputLine::TMyInputLine(const tv::Rect& Bounds, int aMaxLen) : tv::InputLine(Bounds, aMaxLen) {
    setOptions(ofCenterX, true);
}

} // namespace tolv::app
