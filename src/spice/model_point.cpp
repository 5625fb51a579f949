#include "spice/model_point.h"

#include <algorithm>
#include <cmath>

#include "engine/conduction.h"
#include "engine/conduction_at_angle.h"

namespace tolv::spice {

using namespace engine;

const char* regimeName(Regime r) {
    return r == Regime::discontinuous ? "discontinuous" : "continuous";
}

namespace {

// The shortest conduction angle: below 180/m degrees the supply at the firing
// instant is still rising, and a current that ends before the supply falls
// back to its value at firing needs a back-EMF above the supply at firing.
double shortestConduction(const Parameters& p, double alphaDeg) {
    return std::max(0.0, (180.0 / p.m - alphaDeg) * 2 * kPi / 180);
}

} // namespace

double modelBoundaryCurrent(const Parameters& p, const Factors& f, double alphaDeg) {
    ConductionAtAngle relation(f, phaseAngles(p, f, alphaDeg));
    return relation.at(fullConduction(p)).I;
}

double modelSmallestCurrent(const Parameters& p, const Factors& f, double alphaDeg) {
    const double l = shortestConduction(p, alphaDeg);
    if (l <= 0) return 0;
    ConductionAtAngle relation(f, phaseAngles(p, f, alphaDeg));
    return std::max(0.0, relation.at(l).I);
}

std::optional<ModelPoint> modelAtCurrent(const Parameters& p, const Factors& f, double alphaDeg,
                                         double I) {
    ModelPoint out;
    if (I >= modelBoundaryCurrent(p, f, alphaDeg)) {
        const double ud = f.Ud * std::cos(degToRad(alphaDeg));
        out.regime = Regime::continuous;
        out.converterVoltage = ud - f.U2 - f.c2 * I;
        out.motorVoltage = ud - f.U2 - f.c1 * I;
    } else {
        if (I <= modelSmallestCurrent(p, f, alphaDeg)) return std::nullopt;
        ConductionAtAngle relation(f, phaseAngles(p, f, alphaDeg));
        double lo = shortestConduction(p, alphaDeg), hi = fullConduction(p);
        for (int i = 0; i < kMaxHalvings && hi - lo > 0; ++i) {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi) break;
            (relation.at(mid).I <= I ? lo : hi) = mid;
        }
        const double E1 = relation.at(0.5 * (lo + hi)).E1;
        out.regime = Regime::discontinuous;
        out.converterVoltage = E1 - f.U2 + f.r3 * I;
        out.motorVoltage = E1 - f.U2 + p.R4 * I;
    }
    out.backEmf = out.motorVoltage - p.R4 * I;
    return out;
}

} // namespace tolv::spice
