#pragma once
// The number syntax of the value and count dialogs and of the parameter table, and the
// one range test of every value check.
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

// How a text reads against a range [min, max] (the bounds themselves inside).
enum class RangeCheck {
    Inside,
    NotANumber, // not in the syntax above
    OutOfRange, // a number, but beyond the range as written
};

// A real however written: a magnitude no double holds is beyond every range, both
// one too large (1e999) and one too small to tell from zero (1e-999, any number
// below about 2.2e-308 that is not zero itself), so nothing typed is quietly taken
// as another value.
RangeCheck checkReal(std::string_view text, double min, double max);

// A whole number in the syntax of parseWhole; one too large for 16 bits is beyond
// the range, not an invalid character.
RangeCheck checkWhole(std::string_view text, int min, int max);

} // namespace tolv::engine
