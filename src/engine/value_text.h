#pragma once
// Plain texts of numbers used in messages.
#include <string>

namespace tolv::engine {

// A range bound as the value error message shows it: fixed-point with 6
// decimals, trailing zeros and a dangling point removed, no blanks
// (-999.99, 0, 9.9999, 9999, 20).
std::string formatBound(double value);

} // namespace tolv::engine
