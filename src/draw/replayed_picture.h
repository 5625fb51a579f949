#pragma once
// The recorded drawing of the graph screen drawn again at the size it is shown, for
// the displays that show it larger or smaller than its canvas: strokes and digits are
// drawn at that size instead of being resampled from the canvas's pixels, which loses
// rows and columns of the glyphs whenever the size is not a whole multiple.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/drawing.h"
#include "draw/palette.h"
#include "draw/pixel_size.h"
#include "os/result.h"

namespace tolv::draw {

// The largest picture of the screen's 4:3 shape that fits `room`; 0 x 0 when none
// does (a side below 4 x 3).
PixelSize fourByThree(PixelSize room);

// An RGB picture: 0x00RRGGBB numbers, rows from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The drawing at `size`, anti-aliased; or why it cannot be drawn (no pixels at this
// size, or the drawing library unusable).
os::Result<RgbPicture> replaySmooth(const Drawing& drawing, const Palette& palette, PixelSize size);

// The drawing at `size` in the palette's 16 colours only (no blended edges), as colour
// numbers, for outputs with no colours to spare; or why the drawing library could not
// draw it. A size with no pixels gives a 1 x 1 black canvas.
os::Result<Canvas> replayInPalette(const Drawing& drawing, const Palette& palette, PixelSize size);

} // namespace tolv::draw
