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

// Input lines of the values dialog hold 8 characters.
inline constexpr size_t kValueTextLength = 8;

// A usage error when the text `v` of value `line` of `option` does not fit an
// input line of the dialog.
std::optional<CommandError> checkValueLength(const std::string& option, int line,
                                             const std::string& v);

// The texts are checked, sorted and normalised, then zna is taken from Znachs.
std::optional<CommandError> enterGivenTexts(engine::State& state, const engine::GivenTexts& texts,
                                            const std::string& option);

// --values: the typed values (their count already checked), or without any
// the values the run offers.
std::optional<CommandError> enterGivenValueOption(engine::State& state,
                                                  const std::vector<std::string>& values);

// The given values and points the run goes on with into `out`; given load
// voltages are turned into their control angles, whose table comes first.
void startGivenValueRun(engine::State& state, std::uint8_t kind, RunOutput& out);

} // namespace tolv::cli
