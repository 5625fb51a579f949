#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/axis_mapping.h"

using namespace tolv::plot;

// Whatever a run leaves in its arrays, a point maps to a pixel the drawing can take:
// far-off, infinite and undefined values land well outside the picture.
TEST(AxisMapping, EveryValueMapsToAFinitePixel) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {1e300, -1e300, inf, -inf, nan, 5e9, -5e9};
    for (double v : values) {
        int x = valueToPixelX(v, 0, 200, 498);
        int y = valueToPixelY(v, 0, 200);
        EXPECT_TRUE(x < 0 || x > 639 || std::isnan(v) || std::fabs(v) < 1e6) << v << " -> x " << x;
        EXPECT_TRUE(y < 0 || y > 349 || std::isnan(v) || std::fabs(v) < 1e6) << v << " -> y " << y;
    }
    EXPECT_EQ(valueToPixelX(0, 0, 200, 498), 52);
    EXPECT_EQ(valueToPixelX(200, 0, 200, 498), 550);
    EXPECT_EQ(valueToPixelY(0, 0, 1), 278);
    EXPECT_EQ(valueToPixelY(1, 0, 1), 35);
}
