#pragma once
// Accounting of the memory the program takes through new and gives back through
// delete: the global allocation operators of the program count the bytes in use, so
// start-up can report what was taken after a point and never given back.
#include <cstdint>

namespace tolv::app::memory {

// Bytes handed out by new and not yet deleted.
std::int64_t bytesInUse();

} // namespace tolv::app::memory
