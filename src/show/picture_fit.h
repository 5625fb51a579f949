#pragma once
// The size at which a terminal shows the graph screen: the largest whole multiple of
// the picture that fits the room (each pixel a square of n x n), or, where even the
// picture's own size does not fit, the picture shrunk with its aspect kept.
#include "draw/canvas.h"
#include "show/terminal_answers.h"

namespace tolv::show {

struct PictureFit {
    int factor = 1;       // whole factor; 0 when the picture is shrunk instead
    draw::PixelSize size; // of the picture as shown
};

// `room` below 1 x 1 gives the picture at its own size.
PictureFit fitPicture(draw::PixelSize picture, draw::PixelSize room);

// The picture at the fitted size: scaled by the factor, or shrunk.
draw::Canvas scaledPicture(const draw::Canvas& canvas, const PictureFit& fit);

} // namespace tolv::show
