#pragma once
// A subcommand: its options live in the object that registered it; `run`
// executes it after parsing and gives back the exit code of a run that finished (0,
// or 3 when its data were invalid), or the error that ended it; `reset` puts the
// options back to their defaults before the same parser reads another command (a
// batch).
#include <functional>
#include <memory>
#include <vector>

#include "cli/parser.h"

#include "cli/command_result.h"

namespace tolv::cli {

struct Command {
    CLI::App* app = nullptr;
    std::function<CommandResult<int>()> run;
    std::function<void()> reset;
};

template <class Options> std::function<void()> resetTo(const std::shared_ptr<Options>& options) {
    return [options] { *options = Options{}; };
}

// Exit codes of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFile = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInvalidData = 3;

Command addFactorsCommand(CLI::App& parent);
Command addSaveCommand(CLI::App& parent);
Command addOutCommand(CLI::App& parent);
Command addEnergyCommand(CLI::App& parent);
Command addRegulCommand(CLI::App& parent);
Command addBatchCommand(CLI::App& parent);
Command addParamsCommand(CLI::App& parent);

// Every command but batch, registered on `parent` in the order of the help.
std::vector<Command> addRunCommands(CLI::App& parent);

// The one place a command's error is reported: "tolv: MESSAGE" on stderr, or the
// first error of a batch request into its answer. Gives back the error's exit code.
int reportFailure(const CommandError& error);

// The exit code of a command's result, its error reported.
int exitCodeOf(const CommandResult<int>& result);

} // namespace tolv::cli
