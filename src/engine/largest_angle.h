#pragma once
// The largest control angle at a load current. Two valves commutate under the
// line voltage of the secondary winding, of amplitude sqrt(6)*U1/Ktr in the zero
// circuit as in the bridge; the commutation must end D2 before that voltage
// turns, so cos(alpha) - cos(180 - D2) can take at most 2*Xa*I over the
// amplitude. The factors (Cam, am), the points of the external run, the
// regulation curves and the fixed-current energy sweep all take it from here.
#include <cmath>

#include "engine/state.h"
#include "engine/trig.h"

namespace tolv::engine {

// Cosine of the largest angle at the current I; outside -1 ... 1 the angle does
// not exist and arccosDeg gives the nearest end.
inline double largestAngleCosine(const Parameters& p, double I) {
    return 2 * p.Xa * p.Ktr * I / (kSqrt6 * p.U1) - std::cos(degToRad(p.D2));
}

// The largest angle at the current I, degrees, 0 ... 180.
inline double largestAngleAt(const Parameters& p, double I) {
    return arccosDeg(largestAngleCosine(p, I));
}

} // namespace tolv::engine
