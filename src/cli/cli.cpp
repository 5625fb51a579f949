#include "cli/cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/option_checks.h"
#include "cli/picture_metadata.h"
#include "cli/standard_output.h"

namespace tolv::cli {

int reportFailure(const CommandError& error) {
    if (BatchSink* sink = activeBatchSink()) {
        if (!sink->error)
            sink->error = CommandError{error.exitCode, readableCut(error.message, 400)};
        return error.exitCode;
    }
    // A message may echo what was typed: a huge value is cut, not repeated in full.
    // After what the command printed so far, as the text stands on the terminal.
    const std::string line = "tolv: " + readableCut(error.message, 400) + "\n";
    standardError().write(line.data(), static_cast<std::streamsize>(line.size()));
    return error.exitCode;
}

int exitCodeOf(const CommandResult<int>& result) {
    return result ? *result : reportFailure(result.error());
}

namespace {

// Options whose values may be negative numbers: "--values -30,30" is joined
// into "--values=-30,30" so that the value is not taken for an option.
std::vector<std::string> joinNegativeValues(int argc, char** argv) {
    static const char* const valueOptions[] = {"--values", "--set", "--current"};
    std::vector<std::string> args(argv, argv + argc);
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        bool takesValue = false;
        for (const char* o : valueOptions) takesValue |= args[i] == o;
        if (takesValue && i + 1 < args.size() && args[i + 1].size() > 1 && args[i + 1][0] == '-' &&
            (std::isdigit(static_cast<unsigned char>(args[i + 1][1])) || args[i + 1][1] == '.')) {
            out.push_back(args[i] + "=" + args[i + 1]);
            ++i;
        } else {
            out.push_back(args[i]);
        }
    }
    return out;
}

// What a command printed must have reached its standard output: a full disk, a
// closed output or a file-size limit ends the command with exit code 1.
int outputChecked(int code) {
    flushStandardOutput();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = standardOutputError() != 0 ? standardOutputError() : errno;
    if (flushed && !std::ferror(stdout) && standardOutputGood()) return code;
    reportFailure({kExitFile, std::string("standard output: ") +
                                  (error != 0 ? std::strerror(error) : "could not be written")});
    return code == kExitDone ? kExitFile : code;
}

} // namespace

std::vector<Command> addRunCommands(CLI::App& app) {
    std::vector<Command> commands;
    commands.push_back(addFactorsCommand(app));
    commands.push_back(addSaveCommand(app));
    commands.push_back(addOutCommand(app));
    commands.push_back(addEnergyCommand(app));
    commands.push_back(addRegulCommand(app));
    return commands;
}

int runCommandLine(int argc, char** argv) {
    const std::string version = std::string("tolv ") + TOLV_VERSION_STRING;
    // The commonest short runs skip building the whole parser: the version, and a
    // command named first, which needs only its own options (the same parser
    // reads them, so the messages are the same).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fwrite(version.data(), 1, version.size(), stdout);
        std::fputc('\n', stdout);
        return outputChecked(kExitDone);
    }
    CLI::App app{"Tolv - characteristics of a three-phase thyristor converter feeding a DC motor"};
    app.set_version_flag("--version", version);
    app.require_subcommand(0, 1);
    static constexpr std::pair<const char*, Command (*)(CLI::App&)> kCommands[] = {
        {"factors", addFactorsCommand}, {"save", addSaveCommand},   {"out", addOutCommand},
        {"energy", addEnergyCommand},   {"regul", addRegulCommand}, {"batch", addBatchCommand},
        {"params", addParamsCommand}};
    std::vector<Command> commands;
    for (const auto& [name, add] : kCommands)
        if (argc >= 2 && std::strcmp(argv[1], name) == 0) commands.push_back(add(app));
    if (commands.empty())
        for (const auto& [name, add] : kCommands) commands.push_back(add(app));

    rememberCommandLine(std::vector<std::string>(argv, argv + argc));
    std::vector<std::string> args = joinNegativeValues(argc, argv);
    std::vector<char*> argvJoined;
    for (auto& a : args) argvJoined.push_back(a.data());
    try {
        app.parse(static_cast<int>(argvJoined.size()), argvJoined.data());
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() != 0) return reportFailure({kExitUsage, e.what()});
        app.exit(e, standardOutput(), standardError());
        return outputChecked(kExitDone);
    }
    for (const Command& c : commands)
        if (c.app->parsed()) return outputChecked(exitCodeOf(c.run()));
    standardOutput() << app.help();
    return outputChecked(kExitDone);
}

} // namespace tolv::cli
