#pragma once
// A recorded drawing written as SVG text by this program itself, with no library: the
// same picture that the cairo replay gives (draw/cairo_output.h), for builds and
// machines without cairo. Lines keep their patterns and widths, bars are filled
// rectangles, texts are the font's strokes as paths; clip rectangles become clip paths.
// The picture is 640 units wide in the screen's 4:3 shape, like the cairo one.
#include <string>

#include "draw/cairo_output.h"
#include "draw/drawing.h"
#include "draw/palette.h"

namespace tolv::draw {

// The whole SVG document, with `info` in its <title>, <desc> and <metadata>.
std::string writeSvg(const Drawing& drawing, const Palette& palette, const DocumentInfo& info);

} // namespace tolv::draw
