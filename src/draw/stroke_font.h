#pragma once
// A stroked font read from a font file such as "alem.chr" (format in
// draw/file_format.h). Glyphs are polylines in font units; Graphics scales them.
//
// Size: at character size 4 one font unit is unitPixels() pixels in both directions;
// size n scales that by n / 4, and a user character size mx/dx by my/dy scales it by
// mx/dx across and my/dy down. The text box of a line is ascent() + descent() units
// tall, from its top (where top-justified text is placed) to the bottom of the
// descenders; every glyph of the font stays inside it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/result.h"

namespace tolv::draw {

class StrokeFont {
public:
    static constexpr const char* kFileName = "alem.chr";

    struct Point {
        std::int8_t x = 0; // font units right of the pen position
        std::int8_t y = 0; // font units below the baseline (negative above)
        bool liftsPen() const { return x == -128 && y == -128; }
    };

    struct Glyph {
        int advance = 0; // font units the pen moves after the glyph
        std::span<const Point> points;
    };

    // Checks the whole file (signature, version, sizes, table, every point, checksum);
    // a file failing any check gives a failure with a one-line reason.
    static os::Result<StrokeFont> parse(std::span<const std::uint8_t> bytes);
    static os::Result<StrokeFont> load(const std::filesystem::path& path);

    // The glyph for a code page 866 byte, or nullptr when the font has none.
    const Glyph* glyph(unsigned char code) const;

    int ascent() const { return ascent_; }
    int capHeight() const { return capHeight_; }
    int descent() const { return descent_; }
    double unitPixels() const { return unitPixels_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

    StrokeFont(const StrokeFont& other) { *this = other; }
    StrokeFont& operator=(const StrokeFont& other);
    StrokeFont(StrokeFont&&) noexcept = default;
    StrokeFont& operator=(StrokeFont&&) noexcept = default;

private:
    StrokeFont() = default;
    void linkGlyphs();

    struct Entry {
        std::uint8_t code;
        int advance;
        std::size_t first;
        std::size_t count;
    };

    int ascent_ = 0;
    int capHeight_ = 0;
    int descent_ = 0;
    double unitPixels_ = 1.0;
    std::vector<Point> points_;
    std::vector<Entry> entries_;
    std::vector<Glyph> glyphs_; // spans into points_, parallel to entries_
    std::int16_t index_[256]{}; // glyph number + 1 per code, 0 for none
};

} // namespace tolv::draw
