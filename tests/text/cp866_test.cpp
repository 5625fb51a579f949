/*
 * Checks the conversion between UTF-8 and code page 866, and the array with declared index bounds.
 * The conversion is tried byte by byte in both directions, on chosen letters, on input that has no
 * counterpart, and through the _866 literal, whose result must match what the run-time function
 * gives. The array is tried at both ends of its range, alone and nested.
 */
#include <gtest/gtest.h>

#include "text/cp866.h"
#include "text/literal.h"
#include "text/parray.h"

using namespace tolv::text;
using namespace tolv::text::literals;

TEST(Cp866, EveryByteRoundTripsThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp866(cp866ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp866, KnownLetters) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {{0x80, "А"}, {0x9F, "Я"}, {0xA0, "а"}, {0xAF, "п"}, {0xE0, "р"}, {0xEF, "я"},
                 {0xF0, "Ё"}, {0xF1, "ё"}, {0xC4, "─"}, {0xB3, "│"}, {0xDA, "┌"}, {0xD9, "┘"},
                 {0x7F, "δ"}, {0xF8, "°"}, {0xFC, "№"}, {0x41, "A"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp866ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
        EXPECT_EQ(utf8ToCp866(c.utf8), std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(Cp866, UnknownCharactersAndBrokenUtf8BecomeFallback) {
    EXPECT_EQ(utf8ToCp866("a€b"), "a?b");
    // A lead byte with nothing after it still gives one fallback character.
    EXPECT_EQ(utf8ToCp866("\xD0"), "?");
    EXPECT_EQ(utf8ToCp866("x\xFFy", '#'), "x#y");
}

TEST(Cp866, LiteralIsConvertedAtCompileTime) {
    constexpr std::string_view s = "Ошибка ─"_866;
    // Six letters, a space and a line character: one byte each.
    static_assert(s.size() == 8);
    static_assert(static_cast<unsigned char>(s[0]) == 0x8E);
    static_assert(static_cast<unsigned char>(s[7]) == 0xC4);
    EXPECT_EQ(std::string(s), utf8ToCp866("Ошибка ─"));
    EXPECT_EQ("\x7F"_866.size(), 1u);
}

TEST(PArray, KeepsDescriptionBounds) {
    PArray<int, -10, 55> strings;
    strings[-10] = 1;
    strings[55] = 2;
    EXPECT_EQ(strings[-10], 1);
    EXPECT_EQ(strings[55], 2);
    // Both bounds belong to the array: 55 - (-10) + 1 = 66.
    EXPECT_EQ(decltype(strings)::kSize, 66u);
    EXPECT_TRUE(decltype(strings)::contains(0));
    EXPECT_FALSE(decltype(strings)::contains(56));
    PArray<PArray<double, 1, 50>, 1, 12> udv;
    udv[12][50] = 3.5;
    EXPECT_EQ(udv[12][50], 3.5);
}
