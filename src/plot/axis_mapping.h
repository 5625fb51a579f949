#pragma once
// Value to pixel on the graph screen. The horizontal axis starts at x = 52 and spans
// `width` pixels (496 in the external plot, 498 in the others); the vertical axis runs
// from y = 278 at its bottom bound up to y = 35 at its top bound. Both are taken to the
// nearest integer, ties to even.
namespace tolv::plot {

inline constexpr int kAxisLeftX = 52;
inline constexpr int kAxisBottomY = 278;
inline constexpr double kAxisHeight = 243.455;

int valueToPixelX(double v, double lo, double hi, double width);
int valueToPixelY(double v, double lo, double hi);

} // namespace tolv::plot
