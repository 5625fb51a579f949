#pragma once
// The command line: `tolv` alone starts the interactive program; subcommands
// run the engine for scripts and reports.

namespace tolv::cli {

// Parses the arguments and runs the chosen command; returns the exit code
// (0 done, 1 a file could not be read or written, 2 bad usage or value,
// 3 the converter does not work with these data).
int runCommandLine(int argc, char** argv);

} // namespace tolv::cli
