/*
 * Renders a recorded drawing afresh through renderImage into a buffer of 32-bit pixels at the
 * requested size. replaySmooth hands that buffer on as the picture, while replayInPalette turns
 * smoothing off and maps each pixel back to a colour number. fourByThree works out a size in the
 * screen's shape.
 */
#include "draw/replayed_picture.h"

#include <algorithm>

#include "draw/cairo_output.h"

namespace tolv::draw {

// The smaller of the two whole units decides: a room of 1000 x 700 gives units 250 and 233, hence
// 932 x 699.
PixelSize fourByThree(PixelSize room) {
    // Width a multiple of 4 and height a multiple of 3: exactly 4:3.
    const int unit = std::min(room.width / 4, room.height / 3);
    if (unit < 1) return {};
    return {unit * 4, unit * 3};
}

os::Result<RgbPicture> replaySmooth(const Drawing& drawing, const Palette& palette,
                                    PixelSize size) {
    if (size.width < 1 || size.height < 1) return os::failure("no pixels to draw into");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
    // The last argument is the length of a row in bytes, four for each pixel.
    auto drawn = renderImage(drawing, palette, {size.width, size.height}, Smoothing::antialiased,
                             pixels.data(), size.width * 4);
    if (!drawn) return drawn.failure();
    RgbPicture picture;
    picture.width = size.width;
    picture.height = size.height;
    picture.pixels = std::move(pixels);
    return picture;
}

os::Result<Canvas> replayInPalette(const Drawing& drawing, const Palette& palette, PixelSize size) {
    if (size.width < 1 || size.height < 1) return Canvas(1, 1);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
    auto drawn = renderImage(drawing, palette, {size.width, size.height}, Smoothing::none,
                             pixels.data(), size.width * 4);
    if (!drawn) return drawn.failure();
    // Without blending every pixel is one of the palette's colours; the nearest one
    // stands in should the library ever blend one all the same.
    auto colourOf = [&palette](std::uint32_t rgb) {
        int best = 0;
        long bestDistance = -1;
        for (int c = 0; c < Palette::kColours; ++c) {
            // The cast comes before the subtraction because the masked value is unsigned and a
            // negative difference would wrap.
            const long dr = static_cast<long>((rgb >> 16) & 0xFF) - palette[c].red;
            const long dg = static_cast<long>((rgb >> 8) & 0xFF) - palette[c].green;
            const long db = static_cast<long>(rgb & 0xFF) - palette[c].blue;
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison lets the lowest number win when palette entries are equal or
            // equally near.
            if (bestDistance < 0 || d < bestDistance) best = c, bestDistance = d;
        }
        return static_cast<std::uint8_t>(best);
    };
    Canvas canvas(size.width, size.height);
    // The search runs only when the colour changes from the previous pixel. Inverting the first
    // pixel gives a value it can't match, so lastColour is set before its first use.
    std::uint32_t lastRgb = pixels.empty() ? 0 : ~pixels[0];
    std::uint8_t lastColour = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // The top byte is masked off, leaving only red, green and blue to compare.
            const std::uint32_t rgb =
                pixels[static_cast<std::size_t>(y) * size.width + x] & 0xFFFFFF;
            if (rgb != lastRgb) lastColour = colourOf(rgb), lastRgb = rgb;
            canvas.put(x, y, lastColour);
        }
    return canvas;
}

} // namespace tolv::draw
