#pragma once
// The discontinuous-conduction relation of conduction.h at one fixed control
// angle, for the bisections that evaluate it many times: the terms that depend
// only on the angle are taken once. Every result is bit for bit the one of
// backEmf and meanCurrent, since the same operations are made in the same order.
#include <cmath>

#include "engine/conduction.h"

namespace tolv::engine {

class ConductionAtAngle {
public:
    ConductionAtAngle(const Factors& f, const PhaseAngles& ph)
        : f_(f), B_(ph.B), B1_(ph.B1), sinB1_(std::sin(ph.B1)), cosB_(std::cos(ph.B)) {}

    struct Point {
        double E1, I;
    };

    // Back-EMF and mean current at conduction angle l.
    Point at(double l) const {
        const double decay = std::exp(-f_.Qe * l);
        const double E1 = f_.Vp1 * (std::sin(B1_ + l) - sinB1_ * decay) / (1 - decay);
        return {E1, f_.Vp * ((cosB_ - std::cos(B_ + l)) - E1 * l / f_.E)};
    }

private:
    const Factors& f_;
    double B_, B1_, sinB1_, cosB_;
};

} // namespace tolv::engine
