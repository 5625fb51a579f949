#include "plot/axis_mapping.h"

#include <cmath>

namespace tolv::plot {

namespace {

// Values far off the picture are pinned well outside it, where lines are cut away,
// so that the conversion to int stays defined.
constexpr double kFarOff = 1 << 28;

int toPixel(double p) {
    p = std::nearbyint(p); // the default rounding: to nearest, ties to even
    if (!(p > -kFarOff)) return static_cast<int>(-kFarOff);
    if (!(p < kFarOff)) return static_cast<int>(kFarOff);
    return static_cast<int>(p);
}

} // namespace

int valueToPixelX(double v, double lo, double hi, double width) {
    return toPixel(kAxisLeftX + (v - lo) * width / (hi - lo));
}

int valueToPixelY(double v, double lo, double hi) {
    return toPixel(kAxisBottomY - (v - lo) * kAxisHeight / (hi - lo));
}

} // namespace tolv::plot
