#pragma once
// The values dialog of the out and energy runs, fed from the command line:
// the typed texts are checked as the dialog checks them, and a refused one is
// reported against the option that gave it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/parameter_options.h"
#include "cli/run_output.h"
#include "engine/given_values.h"

namespace tolv::cli {

// The texts are checked, sorted and normalised, then zna is taken from Znachs.
CommandResult<> enterGivenTexts(engine::State& state, const engine::GivenTexts& texts,
                                const std::string& option);

// --values: the typed values (their count already checked), or without any
// the values the run offers.
CommandResult<> enterGivenValueOption(engine::State& state, const std::vector<std::string>& values);

// The given values and points the run goes on with into `out`; given load
// voltages are turned into their control angles, whose table comes first.
void startGivenValueRun(engine::State& state, engine::GivenKind kind, RunOutput& out);

// What curve `k` of an out or energy run was computed for, once it was: `typed`
// are the texts of --values as given (none when the run offered its values).
CurveGiven givenOfCurve(const engine::State& state, int k, const std::vector<std::string>& typed);

} // namespace tolv::cli
