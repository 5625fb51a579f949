#pragma once
// The minimum-current search of an external curve: the smallest current the
// converter conducts at the control angle alpha (below Aminm), with the phase
// angles, Igr, Aminm, Iyg, Imine, Imint and Amin of the curve in the state.
// Writes lmax, lmin, l, E1min, Imint, Amin and Imin.
#include "engine/conduction_at_angle.h"
#include "engine/search_passes.h"
#include "engine/state.h"

namespace tolv::engine {

SearchEnd searchExternalMinimumCurrent(State& state, double alpha,
                                       const ConductionAtAngle& relation, SearchPasses passes);

} // namespace tolv::engine
