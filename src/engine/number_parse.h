#pragma once
// The number syntax of the value and count dialogs and of the parameter table.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolv::engine {

// A decimal real in the usual notation: leading spaces skipped, optional sign,
// digits with an optional decimal point, optional exponent after E or e; the
// whole rest of the text must be the number (a trailing space is an error).
// A value too large for a finite double is not a number.
std::optional<double> parseReal(std::string_view text);

// A whole number: leading spaces skipped, optional sign, decimal digits or
// hexadecimal digits after "$"; nothing may follow; it must fit 16 bits signed.
std::optional<std::int16_t> parseWhole(std::string_view text);

} // namespace tolv::engine
