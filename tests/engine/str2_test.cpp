#include <gtest/gtest.h>

#include "engine/str2.h"

using tolv::engine::str2;

TEST(Str2, FormatsIntoFixedColumns) {
    struct Case {
        double value;
        int width, point;
        bool delSpace;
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
    const double values[] = {0, 1, -1, 0.5, -12.25, 99.125, 0.001, -0.0049, 7.77777};
    for (auto [w, p] : pairs)
        for (double v : values)
            EXPECT_EQ(str2(v, w, p, false).size(), static_cast<size_t>(w))
                << v << " " << w << "," << p;
}
