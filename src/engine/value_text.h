#pragma once
// Plain texts of numbers used in messages and offered in input lines.
#include <cstddef>
#include <string>

namespace tolv::engine {

// A range bound as the value error message shows it: fixed-point with 6
// decimals, trailing zeros and a dangling point removed, no blanks
// (-999.99, 0, 9.9999, 9999, 20).
std::string formatBound(double value);

// The text an input line of `maxLength` characters offers for `value`, so that
// accepting it gives the value again: `preferred` (the usual form of that line)
// when it reads back as the value and fits; else the shortest fixed-point text
// of `width` (more decimals, trailing zeros dropped) or exponent text that does.
// When none fits, the fixed-point text with the most decimals that fits, cut
// toward zero where rounding would take it outside lo ... hi. A value outside
// lo ... hi (when lo <= hi) is offered as the nearest of the two.
std::string offeredValueText(double value, const std::string& preferred, std::size_t maxLength,
                             int width, double lo, double hi);

} // namespace tolv::engine
