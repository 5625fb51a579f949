// The colour pairs a text attribute is drawn with on 16-colour, 8-colour and
// colourless terminals.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "tv/color_pairs.h"

namespace tolv::tv {
namespace {

// Every combination has a pair of its own, inside the range the backend sets up,
// and grey on black is the one fixed pair 0 of an 8-colour terminal.
TEST(ColorPairs, EveryCombinationHasItsOwnPair) {
    std::set<short> pairs16, pairs8;
    for (int bg = 0; bg < 16; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            const short p = pair16(fg, bg);
            EXPECT_TRUE(p >= 1 && p <= 256) << fg << " on " << bg;
            pairs16.insert(p);
            if (fg < 8 && bg < 8) {
                const short q = pair8(fg, bg);
                EXPECT_TRUE(q >= 0 && q <= 63) << fg << " on " << bg;
                pairs8.insert(q);
            }
        }
    EXPECT_EQ(pairs16.size(), 256u);
    EXPECT_EQ(pairs8.size(), 64u);
    EXPECT_EQ(pair8(7, 0), 0);
}

// The terminal counts red as 1 and blue as 4: bits 0 and 2 trade places, and the
// bright colours stay 8 above their dark forms.
TEST(ColorPairs, TerminalNumbersSwapRedAndBlue) {
    const struct {
        int color;
        short terminal;
    } cases[] = {{0, 0}, {1, 4}, {2, 2},  {3, 6},   {4, 1},
                 {6, 3}, {7, 7}, {9, 12}, {14, 11}, {15, 15}};
    for (const auto& c : cases) EXPECT_EQ(kColorToTerminal[c.color], c.terminal) << c.color;
    for (int c = 0; c < 8; ++c) EXPECT_EQ(kColorToTerminal[c + 8], kColorToTerminal[c] + 8) << c;
}

// A bright colour on its own dark form turns black on a light and grey on a dark
// background; everything else keeps its dark form.
TEST(ColorPairs, BrightOnItsOwnDarkFormStaysReadableWithEightColors) {
    const struct {
        int fg, bg, shown;
    } cases[] = {
        {15, 7, 0}, // white on grey
        {14, 6, 0}, // yellow on brown
        {10, 2, 0}, // light green on green
        {11, 3, 0}, // light cyan on cyan
        {9, 1, 7},  // light blue on blue
        {12, 4, 7}, // light red on red
        {13, 5, 7}, // light magenta on magenta
        {8, 0, 7},  // dark grey on black
        {7, 7, 7},  // grey on grey is drawn as asked
        {0, 0, 0},  {14, 1, 6}, {15, 0, 7}, {1, 7, 1}, {4, 2, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableOn8(c.fg, c.bg), c.shown) << c.fg << " on " << c.bg;
}

TEST(ColorPairs, AttributeIsShownByTheColorsOfTheTerminal) {
    using T = TerminalColors;
    const struct {
        std::uint8_t attribute;
        TerminalColors colors;
        ShownColor shown;
    } cases[] = {
        {0x1F, T::Sixteen, {32, false, false}}, {0xF0, T::Sixteen, {241, false, false}},
        {0x07, T::Sixteen, {8, false, false}},  {0x07, T::Eight, {0, false, false}},
        {0x1F, T::Eight, {8, true, false}},  // white on blue: grey, bold
        {0x7F, T::Eight, {63, true, false}}, // white on grey: black, bold
        {0x9E, T::Eight, {9, true, false}},  // bright background drawn dark
        {0x30, T::Eight, {31, false, false}},   {0x07, T::None, {0, false, false}},
        {0x0F, T::None, {0, false, false}},     {0x70, T::None, {0, false, true}},
        {0x8F, T::None, {0, false, true}},
    };
    for (const auto& c : cases) {
        const ShownColor s = shownColor(c.attribute, c.colors);
        EXPECT_EQ(s, c.shown) << std::hex << int{c.attribute} << " colours " << int(c.colors)
                              << ": pair " << std::dec << s.pair << " bold " << s.bold
                              << " reverse " << s.reverse;
    }
}

} // namespace
} // namespace tolv::tv
