#pragma once
// What a step of a command gives back: its value, or the exit code and the one line
// for stderr that end the command. The steps pass the error up; only the command
// line's top (`exitCodeOf` in command.h) reports it, on stderr or into a batch answer.
#include <string>

#include "os/result.h"

namespace tolv::cli {

// A failure of a command: the exit code and one line for stderr (UTF-8).
struct CommandError {
    int exitCode;
    std::string message;
};

template <class T = os::Done> using CommandResult = os::Result<T, CommandError>;

} // namespace tolv::cli
