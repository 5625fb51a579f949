#pragma once
// JSON pieces that every subcommand writes the same way.
#include <nlohmann/json.hpp>

#include "engine/state.h"

namespace tolv::cli {

// A number, or null when it is not finite.
nlohmann::ordered_json number(double value);

// {"U1": 220, ...} of the parameter variables.
nlohmann::ordered_json parametersJson(const engine::State& state);
// {"r1": ..., ..., "Vp1": ...} in the order the factors are computed.
nlohmann::ordered_json factorsJson(const engine::State& state);

// The factor names and values in computing order.
std::vector<std::pair<const char*, double>> factorList(const engine::State& state);

} // namespace tolv::cli
