#pragma once
// Angles taken back from a cosine or sine. Outside -1 ... 1 the angle is the
// nearest one that exists, so no calculation ever sees a NaN: arccos gives 0 for
// every argument >= 1 and 180 degrees for every argument <= -1.
#include <cmath>

namespace tolv::engine {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kSqrt6 = 2.449489742783178;

// Arccos in radians, in the arctangent form the calculations are defined by.
inline double arccosRad(double x) {
    if (x >= 1) return 0;
    if (x <= -1) return kPi;
    return kHalfPi - std::atan(x / std::sqrt(1 - x * x));
}
inline double arccosDeg(double x) {
    return arccosRad(x) * 180 / kPi;
}

// Arcsin in radians.
inline double arcsinRad(double x) {
    if (x >= 1) return kHalfPi;
    if (x <= -1) return -kHalfPi;
    return std::atan(x / std::sqrt(1 - x * x));
}

inline double degToRad(double deg) {
    return deg * kPi / 180;
}

} // namespace tolv::engine
