#pragma once
// JSON pieces that every subcommand writes the same way.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/json_writer.h"
#include "engine/state.h"

namespace tolv::cli {

// The groups of members a JSON answer may be kept to (--fields): a set of bits.
using JsonFields = unsigned;
inline constexpr JsonFields kFieldParams = 1;  // params, TypeCirCuit, circuit, ...
inline constexpr JsonFields kFieldFactors = 2; // factors
inline constexpr JsonFields kFieldUnits = 4;   // units
inline constexpr JsonFields kFieldGiven = 8;   // given, HowPoints
inline constexpr JsonFields kFieldCurves = 16; // each curve's single values and tmax
inline constexpr JsonFields kFieldPoints = 32; // each curve's points
inline constexpr JsonFields kFieldRows = 64;   // each curve's caption and rows
inline constexpr JsonFields kAllJsonFields = 127;

// "points,curves" as its bits, or the message that names an unknown word.
std::variant<JsonFields, std::string> parseJsonFields(std::string_view list);

// The members "params" ({"U1": 220, ...} of the parameter variables),
// "TypeCirCuit", "TypeBasicVoltage", "circuit" ("zero" or "bridge"), "shape"
// ("cos" or "saw") and "factors" ({"r1": ..., ..., "Vp1": ...} in the order the
// factors are computed) of the open object, those of `fields`.
void writeParameterSet(JsonWriter& w, const engine::State& state,
                       JsonFields fields = kAllJsonFields);

// The member "units": for each of `names` that has a unit, name -> unit text
// ("" for a pure number); with kFieldParams in `fields` the parameters' first.
void writeUnits(JsonWriter& w, JsonFields fields, const std::vector<std::string>& names);

// The derived factors of the parameter set, names and values in computing order.
std::vector<std::pair<const char*, double>> factorList(const engine::State& state);

} // namespace tolv::cli
