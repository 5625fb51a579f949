#pragma once
// The 16 colours of the graph screen as red, green, blue. The standard table is the
// EGA one; the driver generator writes it into the driver file, and the screen shows
// the copy read from that file. Header-only, so that the generator can use it.
#include <array>
#include <cstdint>

namespace tolv::draw {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

class Palette {
public:
    static constexpr int kColours = 16;

    // The standard EGA colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
    // 6 brown, 7 light grey, 8 dark grey, 9 light blue, 10 light green, 11 light cyan,
    // 12 light red, 13 light magenta, 14 yellow, 15 white.
    static constexpr Palette ega() {
        return Palette({{
            {0x00, 0x00, 0x00},
            {0x00, 0x00, 0xAA},
            {0x00, 0xAA, 0x00},
            {0x00, 0xAA, 0xAA},
            {0xAA, 0x00, 0x00},
            {0xAA, 0x00, 0xAA},
            {0xAA, 0x55, 0x00},
            {0xAA, 0xAA, 0xAA},
            {0x55, 0x55, 0x55},
            {0x55, 0x55, 0xFF},
            {0x55, 0xFF, 0x55},
            {0x55, 0xFF, 0xFF},
            {0xFF, 0x55, 0x55},
            {0xFF, 0x55, 0xFF},
            {0xFF, 0xFF, 0x55},
            {0xFF, 0xFF, 0xFF},
        }});
    }

    constexpr Palette() = default;
    constexpr explicit Palette(const std::array<Rgb, kColours>& colours) : colours_(colours) {}

    // Colour number taken modulo 16.
    constexpr const Rgb& operator[](int colour) const { return colours_[colour & 0x0F]; }
    constexpr const std::array<Rgb, kColours>& colours() const { return colours_; }

    bool operator==(const Palette&) const = default;

private:
    std::array<Rgb, kColours> colours_{};
};

} // namespace tolv::draw
