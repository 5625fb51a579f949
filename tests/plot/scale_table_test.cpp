/*
 * Checks the table of round numbers from which axis bounds are picked, and the searches over it.
 * The base table has 25 entries counted from 1, and a magnitude given to the constructor lengthens
 * it; the searches are then made on a finished, constant table. Ceilings look for the entry that
 * covers a value, the floor for one at or below it, and stepBelow for the next bound down when two
 * bounds coincide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/scale_table.h"

using tolv::plot::ScaleTable;

TEST(ScaleTable, HoldsTheBaseEntriesInOrder) {
    const ScaleTable Mas_;
    const double expected[] = {1,    2,    2.5,  4,    5,    8,    10,   20,  25,
                               40,   50,   80,   100,  200,  250,  400,  500, 800,
                               1000, 2000, 2500, 4000, 5000, 8000, 10000};
    ASSERT_EQ(Mas_.count(), 25);
    for (int i = 1; i <= 25; ++i) EXPECT_EQ(Mas_[i], expected[i - 1]) << "entry " << i;
}

TEST(ScaleTable, GrowsByWholeDecadesToCoverLargeMagnitudes) {
    const ScaleTable Mas_(123456);
    // Six entries make a decade. The first added decade ends at 100000, still below 123456, so a
    // second one up to 1000000 is needed: 12 entries more.
    ASSERT_EQ(Mas_.count(), 25 + 12);
    const double next[] = {20000, 25000, 40000, 50000, 80000, 100000, 200000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Mas_[26 + i], next[i]);
    EXPECT_EQ(Mas_.ceiling(123456, false), 200000);
    EXPECT_EQ(Mas_.negativeCeiling(-15000, true), -20000);
    EXPECT_EQ(Mas_.floorFromTop(123456, true), 100000);
    // Huge or endless magnitudes stop growing before any entry overflows.
    const ScaleTable huge(std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isfinite(huge[huge.count()]));
    // Infinity can't be covered by any finite entry, so the table is expected to keep its base
    // size.
    EXPECT_EQ(ScaleTable(std::numeric_limits<double>::infinity()).count(), 25);
}

TEST(ScaleTable, SearchesFindTheDescribedBounds) {
    const ScaleTable Mas_;
    // With `cut` set, 2.5 counts as 2. It then no longer covers 2.2, and the ceiling moves on to
    // 4.
    struct Case {
        const char* search;
        double value;
        bool cut;
        double expected;
    } cases[] = {
        {"ceiling", 220, true, 250},    {"ceiling", 2.2, true, 4}, // 2.5 acts as 2
        {"ceiling", 2.2, false, 2.5},   {"ceiling", 37, false, 40},
        {"ceiling", 150, false, 200},   {"ceiling", 40, false, 40}, // an entry covers itself
        {"ceiling", 0.3, true, 1},      {"ceiling", -5, false, 1},
        {"negative", -150, true, -200}, {"negative", -180, false, -200},
        {"negative", -2.2, true, -4},   {"negative", -2.2, false, -2.5},
        {"negative", -0.4, false, -1},  {"floor", 30, false, 25},
        {"floor", 30, true, 25},        {"floor", 2.4, true, 2},
        {"floor", 10000, false, 10000}, {"floor", 1, false, 1},
        {"floor", 0.5, false, 0}, // below entry 1: the axis starts at 0
        {"floor", 0, false, 0},
    };
    for (const Case& c : cases) {
        // A std::string makes the == below compare the text; two const char pointers would compare
        // addresses.
        const std::string s = c.search;
        const double got = s == "ceiling"    ? Mas_.ceiling(c.value, c.cut)
                           : s == "negative" ? Mas_.negativeCeiling(c.value, c.cut)
                                             : Mas_.floorFromTop(c.value, c.cut);
        EXPECT_EQ(got, c.expected) << c.search << " of " << c.value << (c.cut ? " (cut)" : "");
    }
}

TEST(ScaleTable, CeilingIndexNamesTheEntryFound) {
    const ScaleTable Mas_;
    EXPECT_EQ(Mas_.ceilingIndex(37, false), 10); // 40
    EXPECT_EQ(Mas_.ceilingIndex(1, false), 1);
    EXPECT_EQ(Mas_.ceilingIndex(1e9, false), 25); // never beyond the table
    // A NaN has no order against the entries, yet the index must still be one that the table
    // holds.
    EXPECT_EQ(Mas_.ceilingIndex(std::nan(""), false), 1);
}

TEST(ScaleTable, StepBelowPartsCoincidingBounds) {
    const ScaleTable Mas_;
    // The steps run down through zero: 5 to 4, 1 to 0, 0 to -1. Below zero the magnitude grows, so
    // -2 goes on to -2.5.
    EXPECT_EQ(Mas_.stepBelow(5), 4);
    EXPECT_EQ(Mas_.stepBelow(1), 0);
    EXPECT_EQ(Mas_.stepBelow(-2), -2.5);
    EXPECT_EQ(Mas_.stepBelow(0), -1);
}
