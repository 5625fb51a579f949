/*
 * Works out the largest size at which a picture fits a room and produces the picture at that size;
 * the factor from fitPicture selects whether scaledPicture copies, enlarges or shrinks.
 */
#include "show/picture_fit.h"

#include <algorithm>

#include "show/half_block_renderer.h"

namespace tolv::show {

PictureFit fitPicture(draw::PixelSize picture, draw::PixelSize room) {
    if (picture.width < 1 || picture.height < 1 || room.width < 1 || room.height < 1)
        return {1, picture};
    const int factor = std::min(room.width / picture.width, room.height / picture.height);
    if (factor >= 1) return {factor, {picture.width * factor, picture.height * factor}};
    // Shrunk: the side that binds fills the room, the other keeps the aspect.
    const long long byWidth = static_cast<long long>(room.width) * picture.height;
    const long long byHeight = static_cast<long long>(room.height) * picture.width;
    // The cross products compare the two ratios without rounding: 640 x 350 in a room of 320 x 200
    // gives 112000 against 128000, so the width binds and the height becomes 112000 / 640 = 175.
    if (byWidth <= byHeight)
        return {0, {room.width, std::max(1, static_cast<int>(byWidth / picture.width))}};
    return {0, {std::max(1, static_cast<int>(byHeight / picture.height)), room.height}};
}

draw::Canvas scaledPicture(const draw::Canvas& canvas, const PictureFit& fit) {
    if (fit.factor == 1) return canvas;
    if (fit.factor == 0) return HalfBlockRenderer::shrink(canvas, fit.size.width, fit.size.height);
    draw::Canvas out(canvas.width() * fit.factor, canvas.height() * fit.factor);
    // Integer division repeats each source pixel factor times across and down.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.put(x, y, canvas.at(x / fit.factor, y / fit.factor));
    return out;
}

} // namespace tolv::show
