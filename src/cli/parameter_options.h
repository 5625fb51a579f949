#pragma once
// The options every subcommand shares: where the parameter set comes from and
// what is changed in it.
#include <string>
#include <vector>

#include "cli/parser.h"

#include "cli/command_result.h"
#include "engine/state.h"

namespace tolv::cli {

struct ParameterOptions {
    std::string dataFile;          // --data FILE
    std::string circuit;           // --circuit zero|bridge
    std::string shape;             // --shape cos|saw
    std::vector<std::string> sets; // --set NAME=VALUE
};

void addParameterOptions(CLI::App& command, ParameterOptions& options);

// Builds the parameter set: the defaults, then the data file, the circuit and
// shape, then each --set, checked as the parameter dialog checks them; finally
// the variables, circuit constants and factors are loaded as when the dialog is
// confirmed. Fails with exit 1 for a file that cannot be read, 2 for a refused file
// or value.
CommandResult<> buildParameterSet(const ParameterOptions& options, engine::State& state);

} // namespace tolv::cli
