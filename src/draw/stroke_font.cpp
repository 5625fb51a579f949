/*
 * Turns the bytes of a font file into glyph polylines that can be looked up by character code.
 * Loading reads the file and hands its bytes to parsing, which stops at the first failed check and
 * otherwise fills the point list and the glyph table. A last step builds the glyph spans and the
 * code index from those two, so it has to run again whenever they are replaced.
 */
#include "draw/stroke_font.h"

#include <algorithm>

#include "draw/data_files.h"
#include "draw/file_format.h"

namespace tolv::draw {

namespace {

constexpr std::size_t kMaxFontFileBytes = 1 << 20;

} // namespace

os::Result<StrokeFont> StrokeFont::parse(std::span<const std::uint8_t> bytes) {
    using namespace format;
    if (bytes.size() < kFontMagic.size() ||
        !std::equal(kFontMagic.begin(), kFontMagic.end(), bytes.begin()))
        return os::failure("not a font file (wrong signature)");
    // The header fields below are read at fixed offsets, so the header and the four checksum bytes
    // must fit first.
    if (bytes.size() < kFontHeaderSize + 4)
        return os::failure("font file is truncated (no header)");
    if (readU16(bytes, 8) != kVersion)
        return os::failure("font file version " + std::to_string(readU16(bytes, 8)) +
                           " is not supported");
    const std::size_t glyphCount = readU16(bytes, 10);
    const std::size_t pointCount = readU32(bytes, 20);
    if (glyphCount < 1 || glyphCount > 256)
        return os::failure("font file has " + std::to_string(glyphCount) +
                           " glyphs (1 to 256 allowed)");
    // A table entry holds its first point and its count as 16-bit numbers, so no glyph can reach
    // past 65535 + 65535 = 131070 points.
    if (pointCount > 65535 * 2) return os::failure("font file claims too many points");
    const std::size_t expected =
        kFontHeaderSize + kGlyphEntrySize * glyphCount + 2 * pointCount + 4;
    if (bytes.size() < expected)
        return os::failure("font file is truncated (" + std::to_string(bytes.size()) + " of " +
                           std::to_string(expected) + " bytes)");
    if (bytes.size() > expected) return os::failure("font file has trailing bytes");
    if (crc32(bytes.first(expected - 4)) != readU32(bytes, expected - 4))
        return os::failure("font file is damaged (checksum mismatch)");

    StrokeFont font;
    font.ascent_ = bytes[12];
    font.capHeight_ = bytes[13];
    font.descent_ = bytes[14];
    const int numerator = readU16(bytes, 16);
    const int denominator = readU16(bytes, 18);
    if (numerator == 0 || denominator == 0) return os::failure("font file has a zero unit size");
    if (font.ascent_ + font.descent_ == 0 || font.capHeight_ > font.ascent_)
        return os::failure("font file has inconsistent heights");
    font.unitPixels_ = static_cast<double>(numerator) / denominator;

    const std::size_t pointsAt = kFontHeaderSize + kGlyphEntrySize * glyphCount;
    font.points_.reserve(pointCount);
    for (std::size_t i = 0; i < pointCount; ++i) {
        Point p{static_cast<std::int8_t>(bytes[pointsAt + 2 * i]),
                static_cast<std::int8_t>(bytes[pointsAt + 2 * i + 1])};
        const bool penUp = p.liftsPen();
        // With ascent 20 and descent 5, y from -20 to 5 passes. The value -128 is kept for the pen
        // lift, which needs it in both coordinates.
        if (!penUp && (p.x == -128 || p.y == -128 || p.y < -font.ascent_ || p.y > font.descent_))
            return os::failure("font file has a point outside the text box");
        font.points_.push_back(p);
    }

    // Starting at -1 lets code 0 pass. Strictly rising codes also rule out duplicates, so
    // linkGlyphs fills an index slot at most once.
    int previousCode = -1;
    for (std::size_t g = 0; g < glyphCount; ++g) {
        const std::size_t at = kFontHeaderSize + kGlyphEntrySize * g;
        Entry e{bytes[at], bytes[at + 1], readU16(bytes, at + 2), readU16(bytes, at + 4)};
        if (e.code <= previousCode)
            return os::failure("font file glyph table is not in code order");
        previousCode = e.code;
        // linkGlyphs cuts its spans with these numbers and does not check them again.
        if (e.first + e.count > pointCount)
            return os::failure("font file glyph points out of range");
        // A stroke needs a point to start from: no pen lift at the start or the end.
        if (e.count > 0 &&
            (font.points_[e.first].liftsPen() || font.points_[e.first + e.count - 1].liftsPen()))
            return os::failure("font file glyph starts or ends with a pen lift");
        font.entries_.push_back(e);
    }
    font.linkGlyphs();
    return font;
}

// A parse failure gets the path put in front of its reason; a read failure is passed on as it
// came.
os::Result<StrokeFont> StrokeFont::load(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path, kMaxFontFileBytes);
    if (!bytes) return bytes.failure();
    auto font = parse(*bytes);
    if (!font) return os::failure(path.string() + ": " + font.why());
    return font;
}

// The pointer leads into glyphs_, so it must not be used after the font is assigned to or
// destroyed.
const StrokeFont::Glyph* StrokeFont::glyph(unsigned char code) const {
    const int slot = index_[code];
    return slot == 0 ? nullptr : &glyphs_[slot - 1];
}

// The spans in other.glyphs_ point into other.points_, so they are rebuilt over this object's own
// points instead of being copied. The copy constructor comes through here too.
StrokeFont& StrokeFont::operator=(const StrokeFont& other) {
    if (this == &other) return *this;
    ascent_ = other.ascent_;
    capHeight_ = other.capHeight_;
    descent_ = other.descent_;
    unitPixels_ = other.unitPixels_;
    points_ = other.points_;
    entries_ = other.entries_;
    linkGlyphs();
    return *this;
}

void StrokeFont::linkGlyphs() {
    glyphs_.clear();
    std::fill(std::begin(index_), std::end(index_), std::int16_t{0});
    for (std::size_t g = 0; g < entries_.size(); ++g) {
        const Entry& e = entries_[g];
        glyphs_.push_back({e.advance, std::span<const Point>(points_).subspan(e.first, e.count)});
        // Stored one higher so that 0 can mean no glyph: the first entry gets 1, the last possible
        // one 256.
        index_[e.code] = static_cast<std::int16_t>(g + 1);
    }
}

} // namespace tolv::draw
