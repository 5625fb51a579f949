#pragma once
// The two data files of the graphics layer, written at build time by the tools in
// tools/ and read at run time by DriverFile and StrokeFont. Header-only and free of
// any other project header, so that the generators share these definitions.
//
// Both files are little-endian and end with a CRC-32 (the zlib polynomial) of every
// byte before it, so that a damaged or cut file is refused instead of drawn from.
//
// Driver file "egavga.bgi" (exactly 72 bytes):
//   0   8  magic "TOLVBGI" 1Ah
//   8   2  format version (1)
//  10   2  graphics mode number (1: 640 x 350, 16 colours)
//  12   2  width in pixels
//  14   2  height in pixels
//  16   2  number of colours (16)
//  18  48  palette: 16 x (red, green, blue), one byte each
//  66   2  reserved, zero
//  68   4  CRC-32 of bytes 0..67
//
// Font file "alem.chr":
//   0   8  magic "TOLVCHR" 1Ah
//   8   2  format version (1)
//  10   2  number of glyphs G (1..256)
//  12   1  ascent: font units from the top of the text box down to the baseline
//  13   1  capital height in font units (baseline to the top of a capital letter)
//  14   1  descent: font units from the baseline down to the bottom of the text box
//  15   1  reserved, zero
//  16   2  pixel size of a font unit at character size 4, numerator
//  18   2  ... denominator
//  20   4  number of stroke points P
//  24  8G  glyph table, sorted by code, codes unique; each entry:
//            +0 1  code page 866 byte the glyph is drawn for
//            +1 1  advance width in font units
//            +2 2  index of the glyph's first point in the point array
//            +4 2  number of the glyph's points
//            +6 2  reserved, zero
//  ..  2P  point array: (x, y) as signed bytes; x from the pen position to the right,
//          y from the baseline downward; the pair (-128, -128) lifts the pen
//  ..   4  CRC-32 of everything before it
// A glyph's points are a sequence of strokes: the pen moves to the first point of a
// stroke and draws through the following ones until a pen lift or the glyph's end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "draw/palette.h"

namespace tolv::draw::format {

inline constexpr std::string_view kDriverMagic{"TOLVBGI\x1a", 8};
inline constexpr std::string_view kFontMagic{"TOLVCHR\x1a", 8};
inline constexpr std::uint16_t kVersion = 1;

inline constexpr std::size_t kDriverFileSize = 72;
inline constexpr std::size_t kDriverPaletteOffset = 18;

inline constexpr std::size_t kFontHeaderSize = 24;
inline constexpr std::size_t kGlyphEntrySize = 8;
inline constexpr std::int8_t kPenUp = -128;

// CRC-32 as used by zlib and PNG (reflected polynomial EDB88320h).
inline std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline void appendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}

// Appends the CRC-32 of everything already in `out`.
inline void appendCrc(std::vector<std::uint8_t>& out) {
    appendU32(out, crc32(out));
}

// One glyph as the font generator hands it to `encodeFontFile`.
struct GlyphData {
    std::uint8_t code = 0;
    std::uint8_t advance = 0;
    std::vector<std::array<std::int8_t, 2>> points; // (x, y); (kPenUp, kPenUp) lifts the pen
};

struct FontMetrics {
    std::uint8_t ascent = 0;
    std::uint8_t capHeight = 0;
    std::uint8_t descent = 0;
    std::uint16_t unitPixelsNumerator = 1;
    std::uint16_t unitPixelsDenominator = 1;
};

// The complete font file; `glyphs` must be sorted by code without repeats.
inline std::vector<std::uint8_t> encodeFontFile(const FontMetrics& metrics,
                                                const std::vector<GlyphData>& glyphs) {
    std::vector<std::uint8_t> out(kFontMagic.begin(), kFontMagic.end());
    appendU16(out, kVersion);
    appendU16(out, static_cast<std::uint16_t>(glyphs.size()));
    out.insert(out.end(), {metrics.ascent, metrics.capHeight, metrics.descent, 0});
    appendU16(out, metrics.unitPixelsNumerator);
    appendU16(out, metrics.unitPixelsDenominator);
    std::size_t points = 0;
    for (const auto& g : glyphs) points += g.points.size();
    appendU32(out, static_cast<std::uint32_t>(points));
    std::size_t first = 0;
    for (const auto& g : glyphs) {
        out.insert(out.end(), {g.code, g.advance});
        appendU16(out, static_cast<std::uint16_t>(first));
        appendU16(out, static_cast<std::uint16_t>(g.points.size()));
        appendU16(out, 0);
        first += g.points.size();
    }
    for (const auto& g : glyphs)
        for (const auto& p : g.points)
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1])});
    appendCrc(out);
    return out;
}

// The complete driver file for a mode, picture size and palette.
inline std::vector<std::uint8_t> encodeDriverFile(std::uint16_t mode, std::uint16_t width,
                                                  std::uint16_t height, const Palette& palette) {
    std::vector<std::uint8_t> out(kDriverMagic.begin(), kDriverMagic.end());
    appendU16(out, kVersion);
    appendU16(out, mode);
    appendU16(out, width);
    appendU16(out, height);
    appendU16(out, Palette::kColours);
    for (const Rgb& c : palette.colours()) out.insert(out.end(), {c.red, c.green, c.blue});
    appendU16(out, 0);
    appendCrc(out);
    return out;
}

} // namespace tolv::draw::format
