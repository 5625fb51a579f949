// Text drawn with the stroked font: position, size, box and pen movement.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "draw/graphics.h"
#include "test_files.h"
#include "text/literal.h"

namespace tolv::draw {
namespace {

using namespace tolv::text::literals;
using testing::inkOf;

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto reg = fonts.registerFile(testing::fontPath());
        ASSERT_TRUE(reg.ok()) << reg.why();
        font = *reg;
    }
    Canvas canvas;
    FontRegistry fonts;
    Graphics g{canvas, fonts};
    int font = 0;
};

struct SizeCase {
    const char* name;
    int size; // 0: the user size below
    int multX, divX, multY, divY;
};

class TextBox : public TextTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void select() {
        const SizeCase& c = GetParam();
        ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, c.size));
        if (c.size == 0) g.setUserCharSize(c.multX, c.divX, c.multY, c.divY);
    }
};

// Top-left justified: the ink starts at the given point and stays in the box that
// textWidth and textHeight give, and it fills most of that box.
TEST_P(TextBox, InkLiesInsideTheBoxAtTheGivenPoint) {
    select();
    for (std::string_view text : {"Udvmaxscr(Ig)"_866, "Энергетические"_866, "Йё[]|gpq"_866}) {
        canvas.clear();
        g.setColor(15);
        g.outTextXY(200, 120, text);
        const auto ink = inkOf(canvas);
        const int w = g.textWidth(text), h = g.textHeight(text);
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, 200);
        EXPECT_LE(ink.left, 200 + 3);
        EXPECT_GE(ink.top, 120);
        EXPECT_LT(ink.right, 200 + w);
        EXPECT_LT(ink.bottom, 120 + h);
        EXPECT_GT(ink.right - 200, w * 8 / 10);
    }
    // The capitals of a plain word: from a little below the top to the baseline,
    // about two thirds of the box.
    canvas.clear();
    g.outTextXY(200, 120, "ЕНТ"_866);
    const auto caps = inkOf(canvas);
    const int h = g.textHeight("ЕНТ"_866);
    EXPECT_NEAR(caps.bottom - caps.top + 1, h * 21 / 32.0, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextBox,
                         ::testing::Values(SizeCase{"Label5", 5, 1, 1, 1, 1},
                                           SizeCase{"Title", 0, 12, 7, 6, 5},
                                           SizeCase{"SourceData", 0, 12, 10, 6, 5},
                                           SizeCase{"Large", 10, 1, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sizes the plots rely on: the title fits on one line of the screen from x = 90,
// an 80-character source-data line fits from x = 10 and its lines are 10 pixels apart.
TEST_F(TextTest, PlotTextsFitTheScreen) {
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 0));
    g.setUserCharSize(12, 7, 6, 5);
    EXPECT_LE(90 + g.textWidth("Энергетические характеристики  КПД, cosF, Nu, X =f(U)"_866), 640);
    EXPECT_LE(90 + g.textWidth("Регулировочные хар-ки в функции напряжения управления"_866), 640);
    g.setUserCharSize(12, 10, 6, 5);
    const auto sourceLine =
        "Вентили:U0=1.00 В,Rт=0.01 Ом,б=0.100 гр     Реактор:Lp=0.01 Гн,Rp=0.010 Ом,Ш Ом,"_866;
    ASSERT_EQ(sourceLine.size(), 80u);
    EXPECT_LE(10 + g.textWidth(sourceLine), 630);
    EXPECT_LE(g.textHeight(sourceLine), 12);
    // Capitals of one line end above the next line's capitals start.
    canvas.clear();
    g.outTextXY(10, 290, "НННН"_866);
    g.outTextXY(10, 300, "НННН"_866);
    int rowsWithInk = 0;
    for (int y = 290; y < 320; ++y) {
        bool any = false;
        for (int x = 10; x < 60; ++x) any |= canvas.at(x, y) != 0;
        rowsWithInk += any;
    }
    EXPECT_GE(rowsWithInk, 12);
    EXPECT_LE(rowsWithInk, 18);
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 5));
    EXPECT_LE(560 + g.textWidth(" О.Х."_866), 640);
    EXPECT_LE(520 + g.textWidth("10000.0"_866), 640);
}

// Ink components of one character drawn after a prefix, found 8-connected on the
// difference to the prefix drawn alone.
std::vector<std::vector<std::pair<int, int>>> inkComponents(const Canvas& with,
                                                            const Canvas& without) {
    std::vector<std::vector<std::pair<int, int>>> parts;
    std::vector<char> seen(static_cast<std::size_t>(with.width() * with.height()), 0);
    auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < with.width() && y < with.height() &&
               with.at(x, y) != without.at(x, y);
    };
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (!ink(x, y) || seen[static_cast<std::size_t>(y * with.width() + x)]) continue;
            std::vector<std::pair<int, int>> part, stack{{x, y}};
            seen[static_cast<std::size_t>(y * with.width() + x)] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                part.emplace_back(px, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (!ink(nx, ny) || seen[static_cast<std::size_t>(ny * with.width() + nx)])
                            continue;
                        seen[static_cast<std::size_t>(ny * with.width() + nx)] = 1;
                        stack.emplace_back(nx, ny);
                    }
            }
            parts.push_back(std::move(part));
        }
    return parts;
}

bool holdsSquareOfFour(const std::vector<std::pair<int, int>>& part) {
    auto has = [&](int x, int y) {
        return std::find(part.begin(), part.end(), std::pair{x, y}) != part.end();
    };
    for (auto [x, y] : part)
        if (has(x + 1, y) && has(x, y + 1) && has(x + 1, y + 1)) return true;
    return false;
}

// At the plots' small sizes a punctuation dot is a block of at least 2 x 2 pixels,
// whatever fraction of a pixel the pen stands at, so that "Трансформатор:U1=" reads
// with its colon; the two dots of a colon stay apart.
TEST_P(TextBox, PunctuationDotsAreVisibleBlocks) {
    select();
    struct Mark {
        char c;
        std::size_t parts;
    };
    for (const std::string_view prefix : {""_866, "р"_866, "рр"_866, "Трансформатор"_866}) {
        for (const Mark mark : {Mark{':', 2}, Mark{'.', 1}, Mark{',', 1}, Mark{';', 2}}) {
            Canvas alone;
            Graphics ga(alone, fonts);
            ga.setColor(15);
            g.setColor(15);
            canvas.clear();
            ASSERT_TRUE(ga.setTextStyle(font, TextDirection::horizontal, GetParam().size));
            if (GetParam().size == 0)
                ga.setUserCharSize(GetParam().multX, GetParam().divX, GetParam().multY,
                                   GetParam().divY);
            ga.outTextXY(100, 100, prefix);
            std::string text(prefix);
            text += mark.c;
            g.outTextXY(100, 100, text);
            const auto parts = inkComponents(canvas, alone);
            ASSERT_EQ(parts.size(), mark.parts) << "'" << mark.c << "' after " << prefix.size();
            for (const auto& part : parts)
                EXPECT_TRUE(holdsSquareOfFour(part))
                    << "'" << mark.c << "' after " << prefix.size() << " letters";
        }
    }
    // A comma's tail shows below the dot: "В,Pxx" does not read "В.Pxx".
    canvas.clear();
    g.outTextXY(100, 100, ".");
    const int periodBottom = inkOf(canvas).bottom;
    canvas.clear();
    g.outTextXY(100, 100, ",");
    EXPECT_GE(inkOf(canvas).bottom, periodBottom + 1);
}

TEST_F(TextTest, OutTextMovesThePenByTheTextWidthAndOutTextXYDoesNot) {
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 5));
    g.moveTo(90, 15);
    g.outText("при A="_866);
    EXPECT_EQ(g.currentPosition(), (Point{90 + g.textWidth("при A="_866), 15}));
    g.outTextXY(300, 100, "гр."_866);
    EXPECT_EQ(g.currentPosition(), (Point{90 + g.textWidth("при A="_866), 15}));
}

TEST_F(TextTest, TextStrokesAreSolidWhateverTheLineStyle) {
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 5));
    g.outTextXY(10, 10, "ШЖ"_866);
    Canvas dashed;
    Graphics gd(dashed, fonts);
    ASSERT_TRUE(gd.setTextStyle(font, TextDirection::horizontal, 5));
    gd.setLineStyle(LineStyle::userPattern, 0xE0E0);
    gd.outTextXY(10, 10, "ШЖ"_866);
    EXPECT_EQ(canvas, dashed);
}

TEST_F(TextTest, ByteWithoutGlyphIsDrawnAsQuestionMark) {
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 5));
    g.outTextXY(10, 10, "\xB3");
    Canvas question;
    Graphics gq(question, fonts);
    ASSERT_TRUE(gq.setTextStyle(font, TextDirection::horizontal, 5));
    gq.outTextXY(10, 10, "?");
    EXPECT_FALSE(inkOf(canvas).empty());
    EXPECT_EQ(canvas, question);
}

TEST_F(TextTest, UnknownFontKeepsThePreviousStyleAndNoFontDrawsNothing) {
    Canvas other;
    FontRegistry none;
    Graphics bare(other, none);
    EXPECT_FALSE(bare.setTextStyle(1, TextDirection::horizontal, 5));
    bare.outTextXY(10, 10, "КПД"_866);
    EXPECT_TRUE(inkOf(other).empty());
    EXPECT_EQ(bare.textWidth("КПД"_866), 0);

    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 5));
    const int width = g.textWidth("КПД"_866);
    EXPECT_FALSE(g.setTextStyle(font + 1, TextDirection::horizontal, 9));
    EXPECT_EQ(g.textWidth("КПД"_866), width);
}

TEST_F(TextTest, UserSizeScalesEachDirectionByItsRatio) {
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 0));
    g.setUserCharSize(1, 1, 1, 1);
    const int w1 = g.textWidth("Трансформатор"_866), h1 = g.textHeight("Т"_866);
    g.setUserCharSize(2, 1, 3, 1);
    EXPECT_NEAR(g.textWidth("Трансформатор"_866), 2 * w1, 2);
    EXPECT_NEAR(g.textHeight("Т"_866), 3 * h1, 3);
    g.setUserCharSize(0, 1, 5, 5); // refused: the previous ratios stay
    EXPECT_NEAR(g.textWidth("Трансформатор"_866), 2 * w1, 2);
    // Size 4 is the font's own size, as the user size 1/1.
    ASSERT_TRUE(g.setTextStyle(font, TextDirection::horizontal, 4));
    EXPECT_EQ(g.textWidth("Трансформатор"_866), w1);
}

} // namespace
} // namespace tolv::draw
