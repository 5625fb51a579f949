// The number syntax and the range test shared by every value check: a number beyond
// the range however it is written, also one no double holds.
#include <gtest/gtest.h>

#include "engine/number_parse.h"

namespace tolv::engine {
namespace {

// Syntax is judged first and the range second, so "1e" is NotANumber while "1e999" is OutOfRange.
// A leading blank, a plus sign and a missing digit on one side of the point are allowed; a
// trailing blank or a decimal comma is not. "inf", "nan" and "0x10" are refused although strtod
// would read them.
TEST(NumberParse, RealsAgainstARange) {
    using C = RangeCheck;
    // Numbers too small for a double are refused even when 0 lies within the range: "1e-999" would
    // otherwise silently become 0. "0.0000e-999" passes because its digits are all zero, so
    // nothing is lost. The limit is the smallest normal double, about 2.2e-308: 2.3e-308 passes
    // and 1e-320 does not.
    struct Case {
        const char* text;
        // Both ends belong to the range, so 999.99 and -999.99 are inside. "-0" is inside a range
        // starting at 0 because -0.0 equals 0.0.
        double min, max;
        RangeCheck expected;
    } cases[] = {
        {"220", -999.99, 999.99, C::Inside},
        {" 999.99", -999.99, 999.99, C::Inside},
        {"-999.99", -999.99, 999.99, C::Inside},
        {"1000", -999.99, 999.99, C::OutOfRange},
        {"9.99e2", -999.99, 999.99, C::Inside},
        {"1E3", -999.99, 999.99, C::OutOfRange},
        {"1e999", -999.99, 999.99, C::OutOfRange},
        {"-1e999", -999.99, 999.99, C::OutOfRange},
        {"1e308", -1e308, 1e308, C::Inside},
        {"1e309", -1e308, 1e308, C::OutOfRange},
        {"1e-999", -20, 20, C::OutOfRange},
        {"-1e-999", -20, 20, C::OutOfRange},
        {"0.0000e-999", -20, 20, C::Inside},
        {"1e-320", 0, 9.9999, C::OutOfRange}, // held only without full precision
        {"2.3e-308", 0, 9.9999, C::Inside},
        {"1e-300", -20, 20, C::Inside},
        {"-0", 0, 9.9999, C::Inside},
        {"-0.001", 0, 9.9999, C::OutOfRange},
        {".5", 0, 9.9999, C::Inside},
        {"5.", 0, 9.9999, C::Inside},
        {"+5", 0, 9.9999, C::Inside},
        {"", 0, 9.9999, C::NotANumber},
        {".", 0, 9.9999, C::NotANumber},
        {"5 ", 0, 9.9999, C::NotANumber},
        {"2,5", 0, 9.9999, C::NotANumber},
        {"1e", 0, 9.9999, C::NotANumber},
        {"1e+", 0, 9.9999, C::NotANumber},
        {"inf", 0, 9.9999, C::NotANumber},
        {"nan", 0, 9.9999, C::NotANumber},
        {"0x10", 0, 9.9999, C::NotANumber},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkReal(c.text, c.min, c.max), c.expected)
            << '"' << c.text << "\" in " << c.min << " ... " << c.max;
}

// Each text goes through both functions, which must agree on what a number is while answering
// different questions: "6" parses as 6 but is outside 1 to 5. A dollar sign starts a hexadecimal
// number of up to 16 bits read as signed, so $FFFF is -1 and lies within -5 to 5.
TEST(NumberParse, WholeNumbersAgainstARange) {
    using C = RangeCheck;
    struct Case {
        const char* text;
        int min, max;
        RangeCheck expected;
        // Empty both for a text that is no number and for one that does not fit 16 bits. Only
        // checkWhole tells the two apart, so a caller that needs the right message cannot rely on
        // parseWhole alone.
        std::optional<std::int16_t> parsed;
    } cases[] = {
        {"3", 1, 5, C::Inside, 3},
        {" 5", 1, 5, C::Inside, 5},
        {"$3", 1, 5, C::Inside, 3},
        {"6", 1, 5, C::OutOfRange, 6},
        {"-1", 1, 5, C::OutOfRange, -1},
        {"32767", 1, 5, C::OutOfRange, 32767},
        {"-32768", 1, 5, C::OutOfRange, -32768},
        // Too large for 16 bits: beyond the range, not an invalid character.
        {"32768", 1, 5, C::OutOfRange, std::nullopt},
        {"99999999999999999999", 1, 5, C::OutOfRange, std::nullopt},
        {"-32769", 1, 5, C::OutOfRange, std::nullopt},
        {"$FFFF", -5, 5, C::Inside, -1},
        {"$10000", 1, 5, C::OutOfRange, std::nullopt},
        {"$7fff", 1, 32767, C::Inside, 32767},
        {"", 1, 5, C::NotANumber, std::nullopt},
        {"x", 1, 5, C::NotANumber, std::nullopt},
        {"3 ", 1, 5, C::NotANumber, std::nullopt},
        {"$", 1, 5, C::NotANumber, std::nullopt},
        {"3.0", 1, 5, C::NotANumber, std::nullopt},
        {"$1G", 1, 5, C::NotANumber, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkWhole(c.text, c.min, c.max), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(parseWhole(c.text), c.parsed) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace tolv::engine
