#pragma once
// The minimum-current search of an energy curve: the smallest current at which
// the converter conducts at the control angle alpha, with the phase angles and
// Igr of the curve in the state. Sets Aminm, Iyg, Imine and writes lmax, lmin,
// l, E1min, Imint, Amin and the factor Imin; not finished when a bisection cannot
// reach its target, the passes run out or Imint is not a finite number.
#include "engine/search_passes.h"
#include "engine/state.h"

namespace tolv::engine {

SearchEnd searchEnergyMinimumCurrent(State& state, double alpha, SearchPasses passes);

} // namespace tolv::engine
