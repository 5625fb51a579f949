#pragma once
// The engine's converter and motor voltage at a given mean current and control
// angle: the conduction relation solved for that current below the boundary
// current, the continuous-current formulas from the boundary up.
#include <optional>

#include "engine/state.h"

namespace tolv::spice {

enum class Regime { discontinuous, continuous };

const char* regimeName(Regime r);

struct ModelPoint {
    Regime regime = Regime::continuous;
    double converterVoltage = 0; // Upr
    double motorVoltage = 0;     // Udv
    double backEmf = 0;          // of the motor: Udv - R4 I
};

// The boundary current Igr at the angle.
double modelBoundaryCurrent(const engine::Parameters& p, const engine::Factors& f, double alphaDeg);

// The smallest current the converter conducts at the angle: the current at the
// shortest conduction angle whose back-EMF the supply still exceeds when the
// valve fires; 0 when every conduction angle is possible.
double modelSmallestCurrent(const engine::Parameters& p, const engine::Factors& f, double alphaDeg);

// The voltages at mean current I. Nothing below the smallest current, where no
// conduction angle gives I. The conduction angle is found by bisection down
// to the resolution of a double, not to the 5 mA of the characteristic runs,
// so that the comparison is made at exactly the simulated current.
std::optional<ModelPoint> modelAtCurrent(const engine::Parameters& p, const engine::Factors& f,
                                         double alphaDeg, double I);

} // namespace tolv::spice
