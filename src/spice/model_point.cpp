/*
 * Finds the model's voltages for a given mean current, although the engine's relation starts from
 * the conduction angle. From the boundary current up, closed formulas apply; below it the relation
 * is bisected between the shortest and the full conduction angle. Control angles are in degrees,
 * conduction angles in radians.
 */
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

// The shortest conduction angle. Below 180/m degrees the supply at the firing
// instant is still rising: a current that ends before the supply falls back
// to its value at firing, and any other whose back-EMF lies above the supply
// at firing, cannot start when the valve fires.
double shortestConduction(const Parameters& p, const Factors& f, double alphaDeg) {
    // For m = 3 at 30 degrees this is (60 - 30) * 2 = 60 degrees, or 1.047 rad; for m = 6 it is 0.
    double lo = std::max(0.0, (180.0 / p.m - alphaDeg) * 2 * kPi / 180);
    if (lo <= 0) return 0;
    const PhaseAngles ph = phaseAngles(p, f, alphaDeg);
    ConductionAtAngle relation(f, ph);
    const double supply = f.E * std::sin(ph.B);
    double hi = fullConduction(p);
    if (relation.at(lo).E1 <= supply) return lo;
    // Even full conduction cannot start, so the smallest current meets the boundary current and no
    // discontinuous range remains.
    if (relation.at(hi).E1 > supply) return hi;
    for (int i = 0; i < kMaxHalvings; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (relation.at(mid).E1 > supply ? lo : hi) = mid;
    }
    // E1 stays above the supply at lo but not at hi, so hi is the end that can start.
    return hi;
}

} // namespace

double modelBoundaryCurrent(const Parameters& p, const Factors& f, double alphaDeg) {
    ConductionAtAngle relation(f, phaseAngles(p, f, alphaDeg));
    return relation.at(fullConduction(p)).I;
}

double modelSmallestCurrent(const Parameters& p, const Factors& f, double alphaDeg) {
    const double l = shortestConduction(p, f, alphaDeg);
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
        // Equality counts as too small: where the smallest current is 0, zero current gives no
        // point.
        if (I <= modelSmallestCurrent(p, f, alphaDeg)) return std::nullopt;
        ConductionAtAngle relation(f, phaseAngles(p, f, alphaDeg));
        double lo = shortestConduction(p, f, alphaDeg), hi = fullConduction(p);
        // The halving relies on current growing with conduction angle; it stops once no double
        // lies between the ends.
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
