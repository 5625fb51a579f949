#pragma once
// An input line centred horizontally in its dialog; only the row and the width of
// `Bounds` matter. Its data is its text (at most aMaxLen code page 866 characters).
//
//     dialog.insert(std::make_unique<TMyInputLine>(tv::Rect(1, 4, 10, 5), 7));
#include "tv/input_line.h"

namespace tolv::app {

class TMyInputLine : public tv::InputLine {
public:
    TMyInputLine(const tv::Rect& Bounds, int aMaxLen);
};

} // namespace tolv::app
