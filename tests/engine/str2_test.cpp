/*
 * Checks the text str2 makes of a number for a given width and decimal point position. A table of
 * literal strings fixes the layout, a second test looks at the length alone, and the last compares
 * str2 with str2Reference over many values. That comparison shows only where the two differ, so a
 * mistake common to both is left to the first two tests.
 */
#include <gtest/gtest.h>

#include "engine/str2.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using tolv::engine::str2;

TEST(Str2, FormatsIntoFixedColumns) {
    struct Case {
        double value;
        // `point` is the column of the decimal point, counted from 1: 2.5 with width 6 and point 3
        // has its point in the third place, " 2.5  ".
        int width, point;
        bool delSpace;
        // A fraction too long for the width is cut, not rounded: 0.99999 in 4 places gives "0.99".
        // Zeros left at its end become blanks, so 2.0004 gives "2   ".
        const char* expected;
    } cases[] = {
        {2.5, 6, 3, false, " 2.5  "},
        {2.5, 6, 3, true, "2.5"},
        {220, 7, 4, false, "220    "},
        {-10, 7, 4, false, "-10    "},
        {-10, 8, 4, true, "-10"},
        {100, 8, 5, false, " 100    "},
        {0, 8, 5, false, "   0    "},
        {-0.5, 8, 5, false, "  -0.5  "},
        {-2.25, 7, 4, false, " -2.25 "},
        {3.14159, 8, 5, false, "   3.141"},
        {0.00021, 8, 2, false, "0.00021 "},
        {0.0121, 5, 2, true, "0.012"},
        {0.99999, 4, 2, false, "0.99"},
        {2.0004, 4, 2, false, "2   "},
        {1234.5678, 6, 3, false, "1234.5"},
        {123456, 4, 3, false, "123456"},
        {5, 2, 3, false, " 5"},
        {592, 6, 5, true, "592"},
        {-0.00000000001, 8, 5, false, "  -0    "},
        // An integer part as wide as the column: the fraction is rounded away
        // rather than the number cut to a piece of itself.
        {12345.5, 4, 2, false, "12346"},
        {70092.00000572205, 5, 2, false, "70092"},
        {-1234.5, 5, 3, false, "-1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str2(c.value, c.width, c.point, c.delSpace), c.expected)
            << c.value << " in (" << c.width << ", " << c.point << ")";
}

TEST(Str2, KeepsWidthForEveryColumnPairInUse) {
    const std::pair<int, int> pairs[] = {{8, 5}, {7, 4}, {7, 5}, {5, 2}, {5, 3}, {6, 2},
                                         {6, 4}, {6, 5}, {7, 2}, {7, 3}, {8, 4}, {9, 6}};
    // The longest integer part here, "-12", fits the narrowest width, 5; a wider one may overrun
    // it, as 123456 does in the table above.
    const double values[] = {0, 1, -1, 0.5, -12.25, 99.125, 0.001, -0.0049, 7.77777};
    for (auto [w, p] : pairs)
        for (double v : values)
            EXPECT_EQ(str2(v, w, p, false).size(), static_cast<size_t>(w))
                << v << " " << w << "," << p;
}

// The fast formatter gives the text of the plain one for numbers of every size and
// sign, special values, and every column shape.
TEST(Str2, FixedBufferGivesThePlainText) {
    using tolv::engine::str2Reference;
    // A fixed seed, so that a failing value comes up again on the next run.
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e300,
                                  -1e300,
                                  5e-324,
                                  0.5,
                                  9.99999999995,
                                  std::nan(""),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // Exact halves of the tenth decimal (k / 2^n): rounding ties.
    for (int n = 11; n <= 40; ++n)
        for (int k : {1, 3, 5, 1023, 262143})
            for (double sign : {1.0, -1.0}) values.push_back(sign * std::ldexp(k, -n));
    // The last double below 2^18, which ten decimals round up to 262144, then 2^18 itself.
    values.push_back(262143.99999999997);
    values.push_back(262144.0);
    for (int i = 0; i < 4000; ++i) {
        // The power of ten is drawn first, from 1e-12 to 1e11, so small numbers come up as often
        // as large ones.
        const double magnitude = std::pow(10.0, std::floor(unit(rng) * 24 - 12));
        double v = (unit(rng) - 0.5) * magnitude;
        if (i % 5 == 0) v = std::round(v * 1000) / 1000; // short decimal fractions
        values.push_back(v);
    }
    // Texts are compared, so NaN and -0.0 need no special case. ASSERT ends the test at the first
    // mismatch among some million combinations.
    for (double v : values)
        for (int width = 0; width <= 12; ++width)
            for (int point = 0; point <= width + 2; ++point)
                for (bool delSpace : {false, true})
                    ASSERT_EQ(str2(v, width, point, delSpace),
                              str2Reference(v, width, point, delSpace))
                        << v << " in (" << width << ", " << point << ")";
}
