#pragma once
// The efficiency and the power factors of one operating point of the energy
// characteristics. Both divide by quantities that can vanish (the current, the
// commutation angle, the displacement angle); they report that instead of
// returning a value that is not a number.
#include <optional>

#include "engine/state.h"

namespace tolv::engine {

// Inverter threshold voltage Un = |U2 + r1*I + Pxx/I|; nothing at I = 0.
std::optional<double> inverterThreshold(const Parameters& params, const Factors& factors, double I);

// Efficiency at motor voltage U and current I: rectifier for U >= 0, inverter
// with net output for U < -Un, 0 in between. Nothing when I = 0 or the result
// is not a finite number.
std::optional<double> efficiency(const Parameters& params, const Factors& factors, double U,
                                 double I);

struct PowerFactors {
    double Gam;   // commutation angle, degrees
    double Fi;    // displacement angle, radians
    double CosFi; // |cos Fi|
    double Vu;    // distortion factor
    double Xi;    // power factor Vu*cos Fi
};

// Distortion factor of the ideal converter, (m/pi)*sin(pi/m).
double idealDistortionFactor(const Parameters& params);

// The power factors at control angle alphaDeg (degrees) and current I. Nothing
// when sin(gam1/2) or sin(Fi) is 0 (the distortion formula divides by them) or
// when a result is not a finite number.
std::optional<PowerFactors> powerFactors(const Parameters& params, double alphaDeg, double I);

} // namespace tolv::engine
