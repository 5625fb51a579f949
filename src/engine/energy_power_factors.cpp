/*
 * Turns one operating point into its efficiency and the power factors that commutation shapes. The
 * efficiency takes its inverter limit from the threshold voltage, and the distortion factor is the
 * ideal one corrected for the commutation angle. Nothing is kept between calls, and the functions
 * returning an optional leave it empty when a result is not finite.
 */
#include "engine/energy_power_factors.h"

#include <cmath>

#include "engine/trig.h"

namespace tolv::engine {

namespace {

bool allFinite(const PowerFactors& p) {
    return std::isfinite(p.Gam) && std::isfinite(p.Fi) && std::isfinite(p.CosFi) &&
           std::isfinite(p.Vu) && std::isfinite(p.Xi);
}

double square(double x) {
    return x * x;
}

} // namespace

std::optional<double> inverterThreshold(const Parameters& params, const Factors& factors,
                                        double I) {
    if (I == 0) return std::nullopt;
    double Un = std::fabs(factors.U2 + factors.r1 * I + params.Pxx / I);
    if (!std::isfinite(Un)) return std::nullopt;
    return Un;
}

std::optional<double> efficiency(const Parameters& params, const Factors& factors, double U,
                                 double I) {
    auto Un = inverterThreshold(params, factors, I);
    if (!Un) return std::nullopt;
    const double r1 = factors.r1, U2 = factors.U2, Pxx = params.Pxx;
    double KPD;
    // With U2 = 2, r1 = 0.1, Pxx = 50 and I = 10, Un is 8: U = 100 gives 1000 / 1080 = 0.926, U =
    // -100 gives 920 / 1000 = 0.92, and U = -5 gives 0.
    if (U >= 0)
        KPD = U * I / ((U + U2) * I + r1 * I * I + Pxx);
    else if (U < -*Un)
        KPD = ((std::fabs(U) - U2) * I - r1 * I * I - Pxx) / (std::fabs(U) * I);
    else
        KPD = 0;
    if (!std::isfinite(KPD)) return std::nullopt;
    return KPD;
}

double idealDistortionFactor(const Parameters& params) {
    const double m = params.m;
    return m / kPi * std::sin(kPi / m);
}

std::optional<PowerFactors> powerFactors(const Parameters& params, double alphaDeg, double I) {
    const double m = params.m;
    const double Cb =
        std::cos(degToRad(alphaDeg)) - 2 * params.Xa * I / (kSqrt6 * params.U1 / params.Ktr);
    PowerFactors p{};
    // The arccosine loses the sign of alphaDeg, so its magnitude is subtracted.
    p.Gam = arccosDeg(Cb) - std::fabs(alphaDeg);
    const double gam1 = degToRad(p.Gam);
    p.Fi = degToRad(alphaDeg + p.Gam / 2);
    p.CosFi = std::fabs(std::cos(p.Fi));
    const double sinHalf2 = square(std::sin(gam1 / 2));
    const double sinFi2 = square(std::sin(p.Fi));
    const double F1 = gam1 * sinHalf2 - (gam1 - std::sin(gam1)) * (1.5 - sinFi2);
    const double divisor = sinHalf2 * 4 * kPi * sinFi2;
    if (divisor == 0) return std::nullopt;
    const double f = F1 / divisor;
    // A negative radicand makes Vu NaN, which allFinite below turns into an empty result.
    p.Vu = idealDistortionFactor(params) / std::sqrt(1 - 2 * m * square(std::sin(kPi / m)) * f);
    p.Xi = p.Vu * std::cos(p.Fi);
    if (!allFinite(p)) return std::nullopt;
    return p;
}

} // namespace tolv::engine
