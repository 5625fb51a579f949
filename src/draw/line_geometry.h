#pragma once
// The geometry both vector replays of a recorded drawing (cairo's and the SVG writer's)
// give its lines and bars, so that their pictures are the same.
#include <cstdint>
#include <optional>
#include <vector>

#include "draw/drawing.h"

namespace tolv::draw {

// A 16-bit line pattern as a dash array of one `step` per bit: runs of set and clear
// bits from the high bit, beginning with a set run (perhaps empty). A pattern that ends
// set joins its last run to the first, and the dashes start that far back (`offset`).
struct Dashes {
    std::vector<double> lengths;
    double offset = 0;
};
Dashes dashesOf(std::uint16_t pattern, double step);

// The visible part of a line of more than one pixel: through the pixel centres, half a
// pixel step beyond both end pixels, so that each of its n + 1 pixels is one step of
// it, cut to the picture and two pixels around it.
struct LineSegment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the visible part's ends
    double step = 0;                       // the length of one pixel step
    double start = 0;                      // where the visible part starts, from 0 to 1
    double steps = 0;                      // the line's pixel steps (n)
};
// Whether the line is one pixel (its two ends the same).
bool isDot(const DrawnLine& line);
// Whether a one-pixel line's pixel is set by its pattern.
bool dotIsSet(const DrawnLine& line);
// The visible part of a line that is not a dot; none when it lies outside.
std::optional<LineSegment> visibleSegment(const DrawnLine& line, int width, int height);
// The pattern's phase where the visible part starts, within one period.
double dashPhase(const Dashes& dashes, const DrawnLine& line, const LineSegment& segment);

// A bar's rectangle, its corners included, held to the picture and a pixel around it
// (corners may lie far outside; the picture's clip shows the part inside).
struct BarRectangle {
    double left = 0, top = 0, width = 0, height = 0;
};
BarRectangle barRectangle(const DrawnBar& bar, int width, int height);

} // namespace tolv::draw
