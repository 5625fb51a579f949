#include "engine/factors.h"

#include <cmath>

#include "engine/trig.h"

namespace tolv::engine {

void CalculateFactors(State& state) {
    const Parameters& p = state.params;
    Factors& f = state.factors;
    const double n = p.n, m = p.m;
    f.r1 = n * (p.Ra + p.Rt) + p.Rp;
    f.r2 = n * (p.Ra + p.Rt);
    f.rs = f.r1 + p.R4;
    f.Iyg = 0.01;
    f.c1 = m * p.Xa / kTwoPi + f.r1;
    f.c2 = m * p.Xa / kTwoPi + f.r2;
    f.c3 = (0.5 - std::sqrt((2 * n - 1) / 3)) * m * p.Xa / kPi + f.r1;
    f.U2 = p.U0 * n;
    f.Ud = p.k1 * p.U1 / p.Ktr;
    f.U3 = -f.Ud * std::cos(degToRad(p.D2));
    f.Umax = f.Ud - f.U2 - f.c1 * p.Ip;
    f.Im = p.K2 * p.Ip;
    f.Imin = 0.5;
    f.Cam = 2 * p.Xa * p.Ktr * f.Im / (kSqrt6 * p.U1) - std::cos(degToRad(p.D2));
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
}

} // namespace tolv::engine
