#pragma once
// JSON pieces that every subcommand writes the same way.
#include <utility>
#include <vector>

#include "cli/json_writer.h"
#include "engine/state.h"

namespace tolv::cli {

// The members "params" ({"U1": 220, ...} of the parameter variables),
// "TypeCirCuit", "TypeBasicVoltage" and "factors" ({"r1": ..., ..., "Vp1": ...} in
// the order the factors are computed) of the open object.
void writeParameterSet(JsonWriter& w, const engine::State& state);

// The derived factors of the parameter set, names and values in computing order.
std::vector<std::pair<const char*, double>> factorList(const engine::State& state);

} // namespace tolv::cli
