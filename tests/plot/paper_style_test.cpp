// The graph on paper: printed in grey, every curve stays apart from the others and
// from the white paper, and the screen's items take their paper colours.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/graph_painter.h"
#include "plot/paper_style.h"
#include "plot/plot_factory.h"
#include "plot_fixture.h"

using namespace tolv;

namespace {

// The grey a printer makes of the colour (luma, 0 ... 255).
double grey(const draw::Rgb& c) {
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
}

// The contrast of two greys, as the ratio of their relative luminances.
double contrast(double a, double b) {
    auto luminance = [](double g) {
        const double v = g / 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

TEST(PaperStyle, CurvesPrintInGreysApartAndDarkOnThePaper) {
    const draw::Palette paper = plot::paperPalette();
    const double ground = grey(paper[0]);
    for (int k = 1; k <= 6; ++k) {
        const double g = grey(paper[plot::curveColourOf(k)]);
        EXPECT_GE(contrast(g, ground), 3.0) << "curve " << k << " on the paper";
        for (int other = 1; other < k; ++other)
            EXPECT_GE(std::abs(g - grey(paper[plot::curveColourOf(other)])), 15)
                << "curves " << other << " and " << k;
    }
    EXPECT_GE(contrast(grey(paper[15]), ground), 15) << "texts and axes";
}

draw::DrawnBar bar(int left, int top, int right, int bottom, std::uint8_t colour) {
    draw::DrawnBar b;
    b.left = left, b.top = top, b.right = right, b.bottom = bottom, b.colour = colour;
    return b;
}

draw::DrawnLine line(int x1, int y1, int x2, int y2, std::uint8_t colour,
                     std::uint16_t pattern = 0xFFFF) {
    draw::DrawnLine l;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2, l.colour = colour, l.pattern = pattern;
    return l;
}

TEST(PaperStyle, ItemsTakeTheirPaperColours) {
    draw::Drawing screen;
    screen.items = {
        draw::DrawnClear{0},
        bar(53, 35, 550, 277, 8),                                     // the dark panel: gone
        bar(51, 10, 52, 279, 15),                                     // an axis: ink
        line(51, 34, 550, 34, 15),                                    // colour grid: light grey
        line(51, 59, 550, 59, 15, plot::kGridPattern),                // black-and-white grid
        line(51, 90, 550, 90, 15, plot::kZeroLinePattern),            // its zero line
        line(60, 60, 200, 200, 15, 0xFFC0),                           // a black-and-white curve
        line(60, 60, 200, 200, 12),                                   // a colour curve
        draw::DrawnStroke{{{90, 5}, {95, 9}}, 2, std::nullopt, 1},    // the title: ink
        draw::DrawnStroke{{{560, 5}, {565, 9}}, 12, std::nullopt, 2}, // a legend: its curve's
    };
    struct Case {
        bool ColorsOn;
        std::vector<int> colours; // of the items kept, in order; -1 for a clear
    } cases[] = {
        {true, {-1, 15, 8, 8, 8, 8, 12, 15, 12}}, // every white line is grid in colour
        {false, {-1, 15, 15, 8, 14, 15, 12, 15, 12}},
    };
    for (const Case& c : cases) {
        const draw::Drawing paper = plot::onPaper(screen, c.ColorsOn);
        std::vector<int> colours;
        for (const auto& item : paper.items)
            std::visit(
                [&](const auto& i) {
                    using T = std::decay_t<decltype(i)>;
                    if constexpr (std::is_same_v<T, draw::DrawnClear>)
                        colours.push_back(-1);
                    else
                        colours.push_back(i.colour);
                },
                item);
        EXPECT_EQ(colours, c.colours) << (c.ColorsOn ? "colour" : "black and white");
    }
}

class PaperCanvas : public plot::test_support::PlotFixture {};

// The screen's picture of every plot, colour and black and white, drawn again from its
// recording gives the same pixels: the picture for paper is the screen's own pixels in
// the paper's colours.
TEST_F(PaperCanvas, ReplayedDrawingGivesTheScreensPixels) {
    const engine::TGraphSelect selections[] = {
        {engine::gsOut, {}},
        {engine::gsEnerg, engine::gsEnergKPD},
        {engine::gsEnerg, engine::gsEnergFromU},
        {engine::gsAdjust, engine::gsAdjustFromAngle},
        {engine::gsAdjust, engine::gsAdjustFromVoltage},
    };
    for (const auto& select : selections)
        for (const bool colours : {true, false}) {
            state_.run.GraphSelect = select;
            draw::Drawing drawing;
            graphics_.record(&drawing);
            ASSERT_TRUE(plot::drawGraphOnce(state_, unit_, graphics_, colours, false));
            graphics_.record(nullptr);
            draw::Canvas again;
            draw::Graphics(again, graphics_.fonts()).replay(drawing);
            EXPECT_TRUE(again == canvas_)
                << int(select.main) << "/" << int(select.sub.code())
                << (colours ? " colour" : " bw") << "; picture written to " << savePicture();
        }
}

} // namespace
