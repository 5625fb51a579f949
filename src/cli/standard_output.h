#pragma once
// The command's standard output and standard error as C++ streams, made at their
// first use: they write through the C library's stdout and stderr (so their text and
// fwrite's stay in one order), and the system's error of the first write to standard
// output that fails is kept, since by the time the command checks its output later
// calls have long overwritten errno. A command that writes through neither makes
// neither, and the C++ locale is never started for it.
#include <ostream>

namespace tolv::cli {

std::ostream& standardOutput();
std::ostream& standardError();

// Passes on what the standard output stream holds (nothing when it was never made).
void flushStandardOutput();
// Whether the standard output stream (when made) has taken everything written to it.
bool standardOutputGood();
// The error of the first write to standard output that failed, 0 when none did.
int standardOutputError();

} // namespace tolv::cli
