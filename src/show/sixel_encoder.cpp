/*
 * Turns a palette canvas into one sixel escape sequence. It writes the picture size and the
 * palette first, then bands of six pixel rows. For each band a single pass over the pixels builds
 * bit masks per colour and column, and the colours present are then written over one another from
 * the band's left edge, with repeated characters shortened by appendRun.
 */
#include "show/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tolv::show {

namespace {

void appendRun(std::string& out, char sixel, int count) {
    // The first call for a colour has count 0, because run starts at a value that no sixel has.
    if (count <= 0) return;
    // Five "~" become "!5~"; up to three are written out, as the short form would save nothing.
    if (count > 3)
        out += "!" + std::to_string(count) + sixel;
    else
        out.append(static_cast<std::size_t>(count), sixel);
}

} // namespace

std::string SixelEncoder::encode(const draw::Canvas& canvas, const draw::Palette& palette,
                                 int scale) {
    scale = std::clamp(scale, 1, 8);
    const int width = canvas.width() * scale, height = canvas.height() * scale;
    std::string out = "\x1bPq\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (int c = 0; c < draw::Palette::kColours; ++c) {
        const draw::Rgb& rgb = palette[c];
        // Sixel colour parts are percentages from 0 to 100: 255 gives 100, and 170 gives 66.
        out += "#" + std::to_string(c) + ";2;" + std::to_string(rgb.red * 100 / 255) + ";" +
               std::to_string(rgb.green * 100 / 255) + ";" + std::to_string(rgb.blue * 100 / 255);
    }
    // One band of six rows at a time: each colour's sixel of each column, made in one
    // pass over the band's pixels.
    std::vector<std::uint8_t> masks(static_cast<std::size_t>(draw::Palette::kColours) * width);
    const std::vector<std::uint8_t>& pixels = canvas.pixels();
    for (int band = 0; band < height; band += 6) {
        std::fill(masks.begin(), masks.end(), 0);
        std::array<bool, draw::Palette::kColours> present{};
        for (int dy = 0; dy < 6 && band + dy < height; ++dy) {
            const std::uint8_t* row =
                pixels.data() + static_cast<std::size_t>((band + dy) / scale) * canvas.width();
            for (int x = 0; x < width; ++x) {
                const int c = row[x / scale] & 0x0F;
                // The top row is bit 0: rows 0 and 2 set give 1 + 4 = 5, written as '?' + 5 = 'D'.
                masks[static_cast<std::size_t>(c) * width + x] |=
                    static_cast<std::uint8_t>(1 << dy);
                present[c] = true;
            }
        }
        bool firstColour = true;
        for (int c = 0; c < draw::Palette::kColours; ++c) {
            if (!present[c]) continue;
            if (!firstColour) out += "$"; // back to the band's start for the next colour
            firstColour = false;
            out += "#" + std::to_string(c);
            const std::uint8_t* mask = masks.data() + static_cast<std::size_t>(c) * width;
            char run = 0;
            int count = 0;
            for (int x = 0; x < width; ++x) {
                const char sixel = static_cast<char>('?' + mask[x]);
                if (sixel == run) {
                    ++count;
                } else {
                    appendRun(out, run, count);
                    run = sixel;
                    count = 1;
                }
            }
            // Trailing empty sixels draw nothing; leave them out.
            if (run != '?') appendRun(out, run, count);
        }
        // Moves down to the next band.
        out += "-";
    }
    out += "\x1b\\";
    return out;
}

} // namespace tolv::show
