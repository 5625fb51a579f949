#pragma once
// Raised when there is no terminal to run on (no terminal at all, TERM unset or dumb,
// a terminal the curses library cannot drive). The message is UTF-8, for stderr.
#include <stdexcept>

namespace tolv::tv {

class TerminalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tolv::tv
