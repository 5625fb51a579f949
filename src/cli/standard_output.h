#pragma once
// The command's standard output keeps the reason it failed. std::cout writes through
// the C library's stdout as it does by default (so its text and fwrite's stay in one
// order), but the system's error of the first write that fails is kept: by the time
// the command checks its output, later calls have long overwritten errno.

namespace tolv::cli {

// Puts std::cout onto the keeping buffer; later calls do nothing.
void keepStandardOutputErrors();

// The error of the first write to standard output that failed, 0 when none did.
int standardOutputError();

} // namespace tolv::cli
