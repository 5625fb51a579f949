#pragma once
// Accounting of the memory the program takes through new and gives back through
// delete: the global allocation operators of the program count the bytes in use, so
// start-up can report what was taken after a point and never given back.
#include <cstdint>
#include <string>

namespace tolv::app::memory {

// Bytes handed out by new and not yet deleted.
std::int64_t bytesInUse();

// The line printed at the end when `lost` bytes (memory in use now minus that in use
// after start-up) were not given back, in UTF-8 for the console; empty when nothing
// was lost.
std::string lostMemoryLine(std::int64_t lost);

} // namespace tolv::app::memory
