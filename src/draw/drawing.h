#pragma once
// A record of what a Graphics object drew, primitive by primitive, in the canvas's
// pixel coordinates, with the drawing state each primitive was drawn in. Replayed on a
// vector or scaled surface it gives the same picture at any size (draw/cairo_output.h).
//
// Coordinates: an integer point (x, y) is the pixel whose square spans x ... x + 1 and
// y ... y + 1; a line runs through the centres of the pixels it sets and covers both end
// pixels, a bar covers all the pixels from its left-top to its right-bottom one. Text
// strokes are in fractional pixels, before the canvas rounds them down to pixels.
// A primitive drawn with a clip rectangle shows only inside it, as on the canvas.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolv::draw {

struct ClipRect {
    int left = 0, top = 0, right = 0, bottom = 0; // both corners included
    bool operator==(const ClipRect&) const = default;
};

struct DrawnClear {
    std::uint8_t colour = 0;
};

struct DrawnLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t colour = 15;
    // 16 bits walked along the line's pixels from (x1, y1), high bit first, starting
    // at bit `phase` (a polyline goes on with the pattern from segment to segment).
    std::uint16_t pattern = 0xFFFF;
    long long phase = 0;
    int width = 1; // in pixels
    std::optional<ClipRect> clip;
};

struct DrawnBar {
    int left = 0, top = 0, right = 0, bottom = 0; // corners included, in any order
    std::uint8_t colour = 0;
    std::optional<ClipRect> clip;
};

// One stroke of a glyph: a polyline, or a dot when it has one point.
struct DrawnStroke {
    struct Point {
        double x = 0, y = 0;
    };
    std::vector<Point> points;
    std::uint8_t colour = 15;
    std::optional<ClipRect> clip;
    // The strokes of one text share this number (counted from 1 in a drawing; 0: none),
    // so that a replay can size a text as a whole.
    int text = 0;
};

using DrawnItem = std::variant<DrawnClear, DrawnLine, DrawnBar, DrawnStroke>;

// A text as written: its box's top-left corner, colour and code page 866 bytes, for
// a display that writes texts in character cells instead of drawing their strokes.
struct DrawnLabel {
    int x = 0, y = 0;
    std::uint8_t colour = 15;
    std::string cp866;
};

struct Drawing {
    int width = 640; // the canvas the picture was drawn on, in pixels
    int height = 350;
    std::vector<DrawnItem> items;
    std::vector<DrawnLabel> labels; // every text, in the order written
};

} // namespace tolv::draw
