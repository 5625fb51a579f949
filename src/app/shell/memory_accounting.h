#pragma once
// Accounting of the memory the program takes through new and gives back through
// delete. The counting operators new and delete (src/counting_operator_new.cpp) are
// linked into the program alone: the libraries, their tests and the sanitizer build
// allocate as usual and see nothing in use.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolv::app::memory {

// Blocks are counted from the first call on: the interactive program's start, which
// reports at its end what was not given back. Before it, and in the command-line runs,
// which report nothing, new and delete only allocate.
void startCounting() noexcept;
bool counting() noexcept;

// Books `size` bytes handed out or given back on the calling thread.
void countTaken(std::size_t size) noexcept;
void countGiven(std::size_t size) noexcept;

// Bytes handed out by new and not yet deleted.
std::int64_t bytesInUse();

// The line printed at the end when `lost` bytes (memory in use now minus that in use
// after start-up) were not given back, in UTF-8 for the console; empty when nothing
// was lost.
std::string lostMemoryLine(std::int64_t lost);

} // namespace tolv::app::memory
