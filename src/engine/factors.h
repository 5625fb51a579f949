#pragma once
#include <vector>

#include "engine/state.h"

namespace tolv::engine {

// Derives the circuit factors from the parameter variables, in the fixed order
// in which later factors read earlier ones. Writes state.factors, and starts
// the run's own Iyg and Imin (state.work) from them.
void CalculateFactors(State& state);

// The same factors for a parameter set alone.
Factors derivedFactors(const Parameters& params);

// Why a parameter set gives derived factors that are not finite numbers: the
// groups of parameter rows whose values divide by zero or overflow (a table row
// number each). A group of one row is a parameter that is 0 or too near it (Ktr
// for U1/Ktr, U1 for the cosine of the largest angle); a group of several rows
// is a sum that is (the resistances Ra, Rt, Rp, R4 of rs; the reactances Xa,
// Lp, L4 of xs). Empty when every factor is finite.
using ParameterGroups = std::vector<std::vector<int>>;
ParameterGroups undefinedFactorRows(const Parameters& params);

} // namespace tolv::engine
