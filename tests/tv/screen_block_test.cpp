// The block checks of the tests themselves: they pass on what the screen shows
// and, on a mismatch, name both blocks and mark the rows that differ.
#include "common/screen_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "text/cp866.h"

namespace tolv::testing {
namespace {

using ::testing::HasSubstr;

class ScreenBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        put(2, 1, "┌─ Окно ─┐", 0x70);
        put(2, 2, "│ ab     │", 0x70);
        put(4, 2, "ab", 0x1F);
    }
    void put(int x, int y, const char* utf8, uint8_t attr) {
        for (char ch : text::utf8ToCp866(utf8)) screen.set(x++, y, {uint8_t(ch), attr});
    }
    tv::CellBuffer screen;
    const RoleLegend legend{{'w', 0x70}, {'b', 0x1F}};
};

TEST_F(ScreenBlockTest, MatchingBlocksPassAndShortLinesStandForBlanks) {
    EXPECT_TRUE(screenBlockIs(screen, 2, 1, R"(
┌─ Окно ─┐
│ ab     │
)"));
    // The first line is padded to the width of the second: the blanks are checked,
    // up to the frame in column 11.
    EXPECT_TRUE(screenBlockIs(screen, 4, 2, "ab\n      "));
    EXPECT_FALSE(screenBlockIs(screen, 4, 2, "ab\n        "));
    EXPECT_TRUE(rolesBlockIs(screen, 2, 1, "wwwwwwwwww\nwwbbwwwwww", legend));
    EXPECT_TRUE(rolesBlockIs(screen, 2, 2, "w..b", legend));
}

TEST_F(ScreenBlockTest, TextMismatchPrintsBothBlocksAndMarksTheRow) {
    const ::testing::AssertionResult r = screenBlockIs(screen, 2, 1, "┌─ Окно ─┐\n│ ac     │");
    EXPECT_FALSE(r);
    EXPECT_THAT(r.message(), HasSubstr("block at column 2, row 1 differs"));
    EXPECT_THAT(r.message(), HasSubstr("expected:\n  |┌─ Окно ─┐|\n  |│ ac     │|\n"));
    EXPECT_THAT(r.message(), HasSubstr("actual:\n  |┌─ Окно ─┐|\n> |│ ab     │|\n"));
}

TEST_F(ScreenBlockTest, RolesMismatchPrintsBothBlocksWithTheLegend) {
    screen.set(9, 2, {'x', 0x4E});
    const ::testing::AssertionResult r = rolesBlockIs(screen, 2, 2, "wwwwwwwwww", legend);
    EXPECT_FALSE(r);
    EXPECT_THAT(r.message(), HasSubstr("expected:\n  |wwwwwwwwww|\n"));
    EXPECT_THAT(r.message(), HasSubstr("actual:\n> |wwbbwww?ww|\n"));
    EXPECT_THAT(r.message(), HasSubstr("legend: b=1F w=70 ?=4E"));
    // A letter the legend does not know is a fault of the test, not a pass.
    EXPECT_FALSE(rolesBlockIs(screen, 2, 2, "wz", legend));
}

// Through the assertion macros: the failure reported names both blocks.
TEST(ScreenBlockFailure, ExpectReportsTheExpectedAndTheActualBlock) {
    static tv::CellBuffer screen;
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(screenBlockIs(screen, 0, 0, "ab")),
                            "expected:\n  |ab|\nactual:\n> |  |");
}

} // namespace
} // namespace tolv::testing
