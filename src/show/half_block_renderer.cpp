/*
 * Shrinks a canvas to the terminal's size and writes it as upper half blocks, two pixel rows to a
 * text row. Rendering fits the picture first, then centres it and emits a colour sequence only
 * where a colour changes. The colour mapping stands apart from the picture, as a function from
 * colour number to SGR parameter, so other renderers can use it.
 */
#include "show/half_block_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv::show {

namespace {

// Terminal colour number (0-7 normal, 8-15 bright) of each EGA colour number.
constexpr std::array<int, 16> kAnsiOfEga = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Finds the closest cube colour and the closest grey, and takes the nearer; a tie goes to the
// cube. (170, 85, 0) gives levels 3, 1, 0 and so 16 + 108 + 6 = 130, while (85, 85, 85) lies
// nearer to grey 88 and gives 240.
int nearestXterm256(const draw::Rgb& c) {
    // The 6x6x6 cube (16..231) and the grey ramp (232..255).
    static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    auto nearestLevel = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
        return best;
    };
    const int r = nearestLevel(c.red), g = nearestLevel(c.green), b = nearestLevel(c.blue);
    auto distance = [&](int rr, int gg, int bb) {
        return (rr - c.red) * (rr - c.red) + (gg - c.green) * (gg - c.green) +
               (bb - c.blue) * (bb - c.blue);
    };
    const int cube = 16 + 36 * r + 6 * g + b;
    const int cubeDistance = distance(levels[r], levels[g], levels[b]);
    const int average = (c.red + c.green + c.blue) / 3;
    // The greys are 8, 18 ... 238, and adding 5 rounds to the nearest. The clamp holds very dark
    // and very light averages on the ramp: 255 would give step 25.
    const int grey = std::clamp((average - 8 + 5) / 10, 0, 23);
    const int greyValue = 8 + 10 * grey;
    return distance(greyValue, greyValue, greyValue) < cubeDistance ? 232 + grey : cube;
}

} // namespace

std::string HalfBlockRenderer::colourParameter(int colour, bool background,
                                               const draw::Palette& palette, Colours colours) {
    if (colours == Colours::xterm256)
        return (background ? "48;5;" : "38;5;") + std::to_string(nearestXterm256(palette[colour]));
    const int ansi = kAnsiOfEga[colour & 15];
    // The bright half of the table has its own SGR range: colour 12 maps to 9, which gives 91 as
    // foreground and 101 as background.
    const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    return std::to_string(base + (ansi & 7));
}

draw::Canvas HalfBlockRenderer::fit(const draw::Canvas& canvas, int width, int height) {
    // The 1.0 keeps a small picture from being enlarged. A 640 x 350 canvas in 80 x 46 pixels
    // scales by 0.125 to 80 x 43.
    const double scale = std::min({1.0, static_cast<double>(width) / canvas.width(),
                                   static_cast<double>(height) / canvas.height()});
    // The small addend keeps a product that falls just short of a whole number from losing a pixel
    // to the rounding down.
    const int outW = std::max(1, static_cast<int>(std::floor(canvas.width() * scale + 1e-9)));
    const int outH = std::max(1, static_cast<int>(std::floor(canvas.height() * scale + 1e-9)));
    return shrink(canvas, outW, outH);
}

draw::Canvas HalfBlockRenderer::shrink(const draw::Canvas& canvas, int outW, int outH) {
    outW = std::clamp(outW, 1, canvas.width());
    outH = std::clamp(outH, 1, canvas.height());
    if (outW == canvas.width() && outH == canvas.height()) return canvas;
    draw::Canvas out(outW, outH);
    for (int y = 0; y < outH; ++y) {
        // Each block ends where the next begins, so no source pixel is skipped or counted twice
        // even when the sizes do not divide evenly.
        const int y0 = y * canvas.height() / outH,
                  y1 = std::max(y0 + 1, (y + 1) * canvas.height() / outH);
        for (int x = 0; x < outW; ++x) {
            const int x0 = x * canvas.width() / outW,
                      x1 = std::max(x0 + 1, (x + 1) * canvas.width() / outW);
            std::array<int, 16> count{};
            // Colour numbers index `count` directly and so must be below 16.
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) ++count[canvas.at(sx, sy)];
            const int majority =
                static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
            // A one-pixel line across the block covers about one row or column of it.
            const int lineShare = std::max(1, std::min(x1 - x0, y1 - y0) / 2);
            int chosen = majority, best = 0;
            for (int c = 0; c < 16; ++c)
                if (c != majority && count[c] >= lineShare && count[c] > best)
                    chosen = c, best = count[c];
            out.put(x, y, static_cast<std::uint8_t>(chosen));
        }
    }
    return out;
}

std::string HalfBlockRenderer::render(const draw::Canvas& canvas, const draw::Palette& palette,
                                      int columns, int rows, Colours colours, int firstRow) {
    // Two pixels to a text row, hence twice the rows as height.
    const draw::Canvas picture = fit(canvas, std::max(columns, 1), 2 * std::max(rows, 1));
    const int cellRows = (picture.height() + 1) / 2;
    const int left = (columns - picture.width()) / 2 + 1;
    const int top = (rows - cellRows) / 2 + firstRow;
    std::string out;
    for (int row = 0; row < cellRows; ++row) {
        out += "\x1b[" + std::to_string(top + row) + ";" + std::to_string(left) + "H";
        // Forgotten at each row because the reset at the row's end drops both colours.
        int fg = -1, bg = -1;
        for (int x = 0; x < picture.width(); ++x) {
            const int upper = picture.at(x, 2 * row);
            // An odd last row leaves the lower half black.
            const int lower = 2 * row + 1 < picture.height() ? picture.at(x, 2 * row + 1) : 0;
            if (upper != fg || lower != bg) {
                out += "\x1b[";
                if (upper != fg) out += colourParameter(upper, false, palette, colours);
                if (upper != fg && lower != bg) out += ";";
                if (lower != bg) out += colourParameter(lower, true, palette, colours);
                out += "m";
                fg = upper;
                bg = lower;
            }
            out += "\u2580";
        }
        out += "\x1b[0m";
    }
    return out;
}

} // namespace tolv::show
