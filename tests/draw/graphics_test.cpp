// Pixels drawn by the line, bar and move operations.
#include "draw/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "draw/png_writer.h"
#include "test_files.h"

namespace tolv::draw {
namespace {

using testing::inkOf;

class GraphicsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) {
            const auto path =
                std::filesystem::temp_directory_path() /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".png");
            if (PngWriter::write(path, canvas, Palette::ega()))
                std::cerr << "picture drawn: " << path << "\n";
        }
    }
    Canvas canvas;
    FontRegistry fonts;
    Graphics g{canvas, fonts};
};

struct LineCase {
    int x1, y1, x2, y2;
};

class LinePixels : public GraphicsTest, public ::testing::WithParamInterface<LineCase> {};

// Every line sets exactly one pixel per step of its longer axis, includes both end
// points, and stays within half a pixel of the exact line.
TEST_P(LinePixels, BothEndPointsOnePixelPerStepNearTheExactLine) {
    const auto [x1, y1, x2, y2] = GetParam();
    g.setColor(14);
    g.line(x1, y1, x2, y2);
    EXPECT_EQ(canvas.at(x1, y1), 14);
    EXPECT_EQ(canvas.at(x2, y2), 14);
    const int dx = x2 - x1, dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_EQ(inkOf(canvas).pixels, steps + 1);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) == 0) continue;
            if (std::abs(dx) >= std::abs(dy)) {
                const double exact = y1 + static_cast<double>(x - x1) * dy / (dx == 0 ? 1 : dx);
                EXPECT_LE(std::abs(y - exact), 0.5) << "pixel " << x << "," << y;
            } else {
                const double exact = x1 + static_cast<double>(y - y1) * dx / dy;
                EXPECT_LE(std::abs(x - exact), 0.5) << "pixel " << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Lines, LinePixels,
                         ::testing::Values(LineCase{51, 34, 550, 34}, LineCase{100, 34, 100, 279},
                                           LineCase{10, 10, 60, 60}, LineCase{60, 10, 10, 60},
                                           LineCase{300, 200, 52, 150}, LineCase{5, 5, 8, 90},
                                           LineCase{400, 300, 399, 10}, LineCase{7, 7, 7, 7},
                                           LineCase{0, 0, 639, 349}, LineCase{639, 0, 0, 349}));

TEST_F(GraphicsTest, UserPatternWalksItsBitsFromTheFirstEndPointHighBitFirst) {
    g.setColor(15);
    g.setLineStyle(LineStyle::userPattern, 0xE0E0);
    g.line(100, 50, 139, 50); // 40 pixels: three on, five off, five times
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(canvas.at(100 + i, 50), i % 8 < 3 ? 15 : 0) << "pixel " << i;
    // Drawn the other way the run starts at the other end; the pattern restarts per line.
    g.line(139, 60, 100, 60);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(canvas.at(139 - i, 60), i % 8 < 3 ? 15 : 0) << "pixel " << i;
    // Along a steep line the pattern counts the pixels, not the x steps.
    g.line(300, 100, 303, 115);
    for (int y = 100; y <= 115; ++y) {
        int inked = 0;
        for (int x = 299; x <= 304; ++x) inked += canvas.at(x, y) != 0;
        EXPECT_EQ(inked, (y - 100) % 8 < 3 ? 1 : 0) << "row " << y;
    }
    g.setLineStyle(LineStyle::solid);
    g.line(100, 70, 139, 70);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(canvas.at(100 + i, 70), 15);
}

TEST_F(GraphicsTest, LineToDrawsFromTheCurrentPositionAndMovesIt) {
    g.setColor(12);
    g.moveTo(60, 200);
    g.lineTo(80, 190);
    EXPECT_EQ(g.currentPosition(), (Point{80, 190}));
    g.lineTo(100, 200);
    EXPECT_EQ(canvas.at(60, 200), 12);
    EXPECT_EQ(canvas.at(80, 190), 12);
    EXPECT_EQ(canvas.at(100, 200), 12);
    g.line(0, 0, 5, 5);
    EXPECT_EQ(g.currentPosition(), (Point{100, 200})) << "line() must not move the position";
}

// Far-away end points cost nothing and the visible part is the part of the same line.
TEST_F(GraphicsTest, LineWithFarAwayEndPointsDrawsOnlyItsVisiblePart) {
    g.setColor(10);
    g.line(-2000000000, 100, 2000000000, 120);
    for (int x = 0; x < canvas.width(); ++x) {
        int hits = 0, row = -1;
        for (int y = 0; y < canvas.height(); ++y)
            if (canvas.at(x, y) != 0) ++hits, row = y;
        ASSERT_EQ(hits, 1) << "column " << x;
        const double exact = 100 + (static_cast<double>(x) + 2000000000.0) * 20 / 4000000000.0;
        EXPECT_LE(std::abs(row - exact), 0.5);
    }
    canvas.clear();
    g.line(-50, -50, -10, 400); // entirely left of the picture
    EXPECT_TRUE(inkOf(canvas).empty());
}

TEST_F(GraphicsTest, BarFillsBothCornersAndNothingOutside) {
    g.setFillStyle(FillStyle::solid, 8);
    g.bar(53, 35, 550, 277);
    EXPECT_EQ(canvas.at(53, 35), 8);
    EXPECT_EQ(canvas.at(550, 277), 8);
    EXPECT_EQ(canvas.at(53, 277), 8);
    EXPECT_EQ(canvas.at(550, 35), 8);
    EXPECT_EQ(canvas.at(52, 35), 0);
    EXPECT_EQ(canvas.at(551, 277), 0);
    EXPECT_EQ(canvas.at(53, 34), 0);
    EXPECT_EQ(canvas.at(550, 278), 0);
    EXPECT_EQ(inkOf(canvas).pixels, 498 * 243);

    // The axis bars of the plots, and corners given the other way round.
    g.setFillStyle(FillStyle::solid, 15);
    g.bar(52, 279, 51, 10);
    EXPECT_EQ(canvas.at(51, 10), 15);
    EXPECT_EQ(canvas.at(52, 279), 15);
    EXPECT_EQ(canvas.at(50, 10), 0);
    // A bar past the edge is cut at the edge.
    g.bar(600, 340, 700, 400);
    EXPECT_EQ(canvas.at(639, 349), 15);
    EXPECT_EQ(canvas.at(599, 349), 0);
    // The empty style fills with the background.
    g.setFillStyle(FillStyle::empty, 15);
    g.bar(53, 35, 60, 40);
    EXPECT_EQ(canvas.at(53, 35), 0);
    EXPECT_EQ(canvas.at(61, 40), 8);
}

TEST_F(GraphicsTest, ClearDeviceBlanksThePictureAndHomesThePosition) {
    g.setFillStyle(FillStyle::solid, 4);
    g.bar(0, 0, 639, 349);
    g.moveTo(300, 300);
    g.clearDevice();
    EXPECT_TRUE(inkOf(canvas).empty());
    EXPECT_EQ(g.currentPosition(), (Point{0, 0}));
}

// Each named style has its own pattern, and a polyline walks one pattern on along all
// its segments: the on/off sequence of a run of short segments is that of one line.
TEST_F(GraphicsTest, PolylineWalksTheNamedPatternOnAcrossSegments) {
    const LineStyle styles[] = {LineStyle::solid,   LineStyle::dashed,     LineStyle::dotted,
                                LineStyle::dashDot, LineStyle::dashDotDot, LineStyle::longDash};
    for (std::size_t a = 0; a < std::size(styles); ++a)
        for (std::size_t b = a + 1; b < std::size(styles); ++b)
            EXPECT_NE(patternOf(styles[a]), patternOf(styles[b])) << a << " " << b;
    g.setColor(15);
    int y = 20;
    for (LineStyle style : styles) {
        g.setLineStyle(style);
        const std::uint16_t pattern = patternOf(style);
        // Five segments of 7, 3, 12, 1 and 20 pixels from x = 100.
        const Point points[] = {{100, y}, {107, y}, {110, y}, {122, y}, {123, y}, {143, y}};
        g.polyline(points);
        for (int i = 0; i <= 43; ++i)
            EXPECT_EQ(canvas.at(100 + i, y), ((pattern >> (15 - i % 16)) & 1) ? 15 : 0)
                << "pattern " << std::hex << pattern << std::dec << " pixel " << i;
        EXPECT_EQ(g.currentPosition(), (Point{143, y}));
        y += 10;
    }
    g.setLineStyle(LineStyle::solid);
    const Point one[] = {{5, 5}};
    g.polyline(one);
    EXPECT_EQ(canvas.at(5, 5), 0) << "one point draws nothing";
    EXPECT_EQ(g.currentPosition(), (Point{5, 5}));
}

// With a clip rectangle, lines, bars and text set no pixel outside it; cleared, the
// whole canvas is drawn on again.
TEST_F(GraphicsTest, ClipRectangleKeepsLinesBarsAndTextInside) {
    const ClipRect clip{52, 35, 550, 278};
    g.setClip(clip);
    g.setColor(12);
    g.line(0, 0, 639, 349);
    g.line(300, -5000, 300, 5000);
    const Point curve[] = {{100, 100}, {200, 400}, {400, -30}, {600, 200}};
    g.polyline(curve);
    g.setFillStyle(FillStyle::solid, 13);
    g.bar(500, 250, 700, 330);
    auto reg = fonts.registerFile(testing::fontPath());
    ASSERT_TRUE(reg.ok()) << reg.why();
    g.setTextStyle(*reg, TextDirection::horizontal, 5);
    g.outTextXY(530, 100, "ABCDEFGH");
    int inside = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) == 0) continue;
            const bool in = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
            EXPECT_TRUE(in) << "pixel " << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(canvas.at(52, 35), 0) << "the diagonal enters below the corner";
    EXPECT_EQ(canvas.at(300, 35), 12);
    EXPECT_EQ(canvas.at(300, 278), 12);
    EXPECT_EQ(canvas.at(550, 278), 13);
    g.clearClip();
    g.line(0, 0, 639, 0);
    EXPECT_EQ(canvas.at(0, 0), 12);
}

} // namespace
} // namespace tolv::draw
