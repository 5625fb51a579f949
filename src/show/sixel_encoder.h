#pragma once
// Encodes a canvas as a sixel image: the palette as colour registers, then bands of
// six pixel rows, each colour's pixels as run-length coded sixel characters.
#include <string>

#include "draw/canvas.h"
#include "draw/palette.h"

namespace tolv::show {

class SixelEncoder {
public:
    // The complete device control string, from "ESC P q" to the string terminator;
    // each canvas pixel becomes `scale` x `scale` terminal pixels.
    static std::string encode(const draw::Canvas& canvas, const draw::Palette& palette,
                              int scale = 1);
};

} // namespace tolv::show
