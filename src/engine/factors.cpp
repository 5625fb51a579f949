/*
 * Computes the circuit factors from one parameter set, copies them into the state and, when a set
 * gives infinite or undefined numbers, names the parameter rows to blame. derivedFactors does the
 * arithmetic for both other functions and changes nothing outside its result. Its lines must keep
 * their order, since later ones read fields set above them, as Cam reads Im and Vp reads E and rs.
 */
#include "engine/factors.h"
#include "engine/largest_angle.h"

#include <cmath>

#include "engine/conduction.h"
#include "engine/trig.h"

namespace tolv::engine {

Factors derivedFactors(const Parameters& p) {
    Factors f;
    const double n = p.n, m = p.m;
    f.r1 = n * (p.Ra + p.Rt) + p.Rp;
    f.r2 = n * (p.Ra + p.Rt);
    f.rs = f.r1 + p.R4;
    f.Iyg = 0.01;
    f.c1 = m * p.Xa / kTwoPi + f.r1;
    f.c2 = m * p.Xa / kTwoPi + f.r2;
    // At n = 2 the root is 1, so c3 lies m * Xa / (2 * pi) below r1, just as far as c1 lies above
    // it.
    f.c3 = (0.5 - std::sqrt((2 * n - 1) / 3)) * m * p.Xa / kPi + f.r1;
    f.U2 = p.U0 * n;
    f.Ud = p.k1 * p.U1 / p.Ktr;
    f.U3 = -f.Ud * std::cos(degToRad(p.D2));
    f.Umax = f.Ud - f.U2 - f.c1 * p.Ip;
    f.Im = p.K2 * p.Ip;
    f.Imin = 0.5;
    f.Cam = largestAngleCosine(p, f.Im);
    f.am = arccosDeg(f.Cam);
    f.E2 = p.U1 / p.Ktr;
    f.f = 50;
    f.xp = kTwoPi * f.f * p.Lp;
    f.x1 = n * p.Xa + f.xp;
    f.x4 = kTwoPi * f.f * p.L4;
    f.xs = f.x1 + f.x4;
    f.Qe = f.rs / f.xs;
    f.Q = std::atan(f.xs / f.rs);
    f.E = p.k3 * f.E2;
    f.r3 = p.R4 + p.Rp;
    f.Vp = m * f.E / (kTwoPi * f.rs);
    f.Vp1 = f.E * std::cos(f.Q);
    return f;
}

void CalculateFactors(State& state) {
    state.factors = derivedFactors(state.params);
    state.work.Iyg = state.factors.Iyg;
    state.work.Imin = state.factors.Imin;
}

ParameterGroups undefinedFactorRows(const Parameters& p) {
    const Factors f = derivedFactors(p);
    auto finite = [](double v) { return std::isfinite(v); };
    ParameterGroups groups;
    // Each divisor on its own, so that a set with several faults names them all.
    if (!finite(1 / p.Ktr) || !finite(f.Ud) || !finite(f.E2) || !finite(f.E)) groups.push_back({5});
    if (!finite(1 / (kSqrt6 * p.U1)) || !finite(f.Cam) || !finite(f.am)) groups.push_back({2});
    // With rs = 0 and xs above 0, Q stays finite because atan of infinity is pi / 2, so the
    // divisor is tested itself. A Vp that fails through E is already charged to row 5.
    if (!finite(1 / (kTwoPi * f.rs)) || (finite(f.E) && !finite(f.Vp)))
        groups.push_back({6, 9, 13, 16});                                                  // rs
    if (!finite(1 / f.xs) || !finite(f.Qe) || !finite(f.Q)) groups.push_back({4, 12, 15}); // xs
    if (groups.empty() && !factorsFinite(f)) groups.push_back({2, 5});
    return groups;
}

} // namespace tolv::engine
