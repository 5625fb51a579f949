#pragma once
// The discontinuous-conduction relation shared by the three characteristics.
// For a control angle alpha the phase angles are B = alpha*pi/180 + pi/2 - pi/m
// and B1 = B - Q; for a conduction angle l (0 < l <= 2*pi/m) the back-EMF and the
// mean current are E1(l) and I(l); I(2*pi/m) is the boundary current.
#include <cmath>

#include "engine/state.h"
#include "engine/trig.h"

namespace tolv::engine {

// Most halvings a bisection of the conduction angle makes; after that many the
// bracket is far below the resolution of a double, so a target still not met
// cannot be reached.
inline constexpr int kMaxHalvings = 200;

struct PhaseAngles {
    double B, B1;
};

inline PhaseAngles phaseAngles(const Parameters& p, const Factors& f, double alphaDeg) {
    double B = alphaDeg * kPi / 180 + kHalfPi - kPi / p.m;
    return {B, B - f.Q};
}

// Back-EMF of discontinuous conduction at conduction angle l.
inline double backEmf(const Factors& f, double B1, double l) {
    return f.Vp1 * (std::sin(B1 + l) - std::sin(B1) * std::exp(-f.Qe * l)) /
           (1 - std::exp(-f.Qe * l));
}

// Mean load current at conduction angle l with back-EMF e1.
inline double meanCurrent(const Factors& f, double B, double l, double e1) {
    return f.Vp * ((std::cos(B) - std::cos(B + l)) - e1 * l / f.E);
}

// Full conduction angle 2*pi/m.
inline double fullConduction(const Parameters& p) {
    return kTwoPi / p.m;
}

// Whether every factor the relation uses is a finite number; parameters at
// the bounds of their ranges can leave some infinite or undefined.
inline bool factorsFinite(const Factors& f) {
    for (double v : {f.r1, f.r2, f.rs, f.c1, f.c2, f.c3, f.U2, f.Ud, f.U3, f.Umax, f.Im, f.Cam,
                     f.am, f.E2, f.xp, f.x1, f.x4, f.xs, f.Qe, f.Q,  f.E,  f.r3,   f.Vp, f.Vp1})
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace tolv::engine
