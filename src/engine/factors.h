#pragma once
#include "engine/state.h"

namespace tolv::engine {

// Derives the circuit factors from the parameter variables, in the fixed order
// in which later factors read earlier ones. Writes only state.factors.
void CalculateFactors(State& state);

} // namespace tolv::engine
