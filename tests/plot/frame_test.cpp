/*
 * Draws whole plots on the fixture's canvas and reads pixels back to check what surrounds the
 * curves: axes, panel, grid, zero lines, title, prompt and source data, in colour and in black and
 * white. Most tests go through one helper that fills the run's state, prepares an external plot,
 * sets its colour mode and draws it; the zero-line test builds two regulation plots itself. The
 * last test turns from pixels to the keys, checking the returned effect and the mode flag.
 */
#include <gtest/gtest.h>

#include "engine/source_data.h"
#include "plot/axis_mapping.h"
#include "plot/external_plot.h"
#include "plot/plot.h"
#include "plot/regulation_plot.h"
#include "plot_fixture.h"
#include "text/cp866.h"

using namespace tolv;
using namespace tolv::plot;

namespace {

// The rows lie 24.5 pixels apart from 34, halves rounded up: 34 + 24.5 = 58.5 gives 59, then 83.
// The next step after 255 would be 279, the bottom of the horizontal axis.
constexpr int kGridY[] = {34, 59, 83, 108, 132, 157, 181, 206, 230, 255};
constexpr int kGridX[] = {100, 150, 200, 250, 300, 350, 400, 450, 500, 550};

class FrameTest : public test_support::PlotFixture {
protected:
    // An external run of one level curve, low enough to keep clear of the grid checks.
    ExternalPlot& external(bool colours) {
        state_.run.HowValues = 1;
        state_.run.WhatGiven = engine::kGivenAngles;
        state_.run.GraphSelect = {engine::gsOut, {}};
        state_.factors.Im = 100;
        auto& r = state_.results;
        r.It_[1][1] = 0, r.It_[1][2] = 100;
        r.Udv[1][1] = 1.5, r.Udv[1][2] = 1.5;
        // prepare() appends the limiting curve behind the given one with as many points, so Uogr
        // needs an entry for each of the two points.
        r.Uogr[1] = r.Uogr[2] = -1.5;
        r.tmax[1] = 2;
        // Replaces the plot of an earlier call, so a reference returned before is dead after the
        // next call.
        plot_ = std::make_unique<ExternalPlot>(state_, unit_);
        plot_->prepare();
        plot_->ColorsOn = colours;
        plot_->draw(graphics_);
        return *plot_;
    }
    std::unique_ptr<ExternalPlot> plot_;
};

} // namespace

TEST_F(FrameTest, ColourModeDrawsAxesPanelAndWhiteGrid) {
    external(true);
    // Both axes are two pixels thick, columns 51 and 52 and rows 278 and 279; the points include
    // their outer ends.
    for (auto [x, y] :
         {std::pair{51, 10}, {52, 279}, {51, 150}, {600, 278}, {600, 279}, {575, 279}})
        expectPixel(x, y, 15, "axis");
    expectPixel(51, 9, 0, "above the vertical axis");
    expectPixel(601, 278, 0, "right of the horizontal axis");
    for (auto [x, y] : {std::pair{53, 35}, {60, 40}, {549, 276}, {320, 200}})
        expectPixel(x, y, 8, "panel");
    for (int y : kGridY) {
        expectPixel(51, y, 15, "grid line start");
        // x = 75 lies between the vertical axis and the first vertical line at 100, so the white
        // here can come only from the horizontal line.
        expectPixel(75, y, 15, "grid line");
        expectPixel(550, y, 15, "grid line end");
        expectNotPixel(551, y, 15, "right of the grid line");
    }
    for (int x : kGridX) {
        expectPixel(x, 34, 15, "vertical line top");
        expectPixel(x, 45, 15, "vertical line");
        expectNotPixel(x, 33, 15, "above the vertical line");
    }
    // Midway between the columns 300 and 350 and between the rows 34 and 59, so the panel must
    // show through.
    expectPixel(325, 45, 8, "between grid lines");
}

TEST_F(FrameTest, BlackAndWhiteModeHasNoPanelAndWhiteCurves) {
    external(false);
    expectPixel(60, 40, 0, "no panel");
    for (int y : kGridY) expectPixel(75, y, 15, "grid line");
    // Row 100 is no grid row, so this white belongs to the axis.
    expectPixel(51, 100, 15, "axis");
    // The curve and the title in white; nothing in any other colour but white.
    EXPECT_EQ(countColour(0, 0, 639, 349, 12), 0);
    EXPECT_EQ(countColour(0, 0, 639, 349, 2), 0);
    EXPECT_GT(countColour(85, 5, 600, 20, 15), 50); // the title
}

TEST_F(FrameTest, ColourModePromptAndScaleHintInRed) {
    external(true);
    EXPECT_GT(countColour(100, 330, 639, 349, 4), 100) << savePicture();
    EXPECT_EQ(countColour(0, 330, 98, 349, 4), 0) << "the prompt starts at x = 100";
    EXPECT_GT(countColour(100, 310, 639, 325, 4), 50) << "the scale hint";
    // Drawn on the same canvas as the colour picture, so the count also fails if any of its red
    // text survives the redraw.
    external(false);
    EXPECT_EQ(countColour(0, 0, 639, 349, 4), 0) << "no prompt in black and white";
}

TEST_F(FrameTest, BlackAndWhiteModeWritesTheGraphScreenSourceData) {
    state_.run.GraphSelect = {engine::gsOut, {}};
    external(false);
    const std::string lines[] = {
        "Схема трёхфазная мостовая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.0121 Ом,Kт=1.85,Ra=0.0039 Ом",
        "Вентили:U0=1 В,Rт=0.00021 Ом,б=15 гр     Реактор:Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка:Lя=0.00181 Гн,Rя=0.0099 Ом,Iу=592 А,Kп=2.5",
    };
    // The expected lines drawn alone in the source-data style.
    draw::Canvas reference;
    draw::Graphics g(reference, test_support::sharedFonts(font_));
    g.setTextStyle(font_, draw::TextDirection::horizontal, 0);
    g.setUserCharSize(12, 10, 6, 5);
    for (int i = 0; i < 4; ++i) g.outTextXY(10, 290 + 10 * i, text::utf8ToCp866(lines[i]));
    int ink = 0;
    for (int y = 290; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            if (reference.at(x, y) != 0) {
                // Counted so that an empty reference, which would match trivially, fails the test
                // below.
                ++ink;
                expectPixel(x, y, 15, "source-data ink");
            } else if (y >= 300) {
                // Below the axis labels nothing else is drawn.
                expectPixel(x, y, 0, "outside the source-data text");
            }
        }
    EXPECT_GT(ink, 500);
    // Entry k is written at y = 290 + 10 (k - 1), so the four lines above are entries 1 to 4.
    EXPECT_EQ(unit_.SourceData[5], "") << "no control system for the external plot";
}

// The yellow lines stand where the axes are at 0 V, each in place of the grid line
// beside it: against the control voltage at x = 301 (0 of -20 ... 20 V), against the
// angle none; the horizontal one at 0 of the voltage axis.
TEST_F(FrameTest, RegulationYellowLinesStandAtZero) {
    state_.run.HowValues = 1;
    auto& r = state_.results;
    r.tmax[1] = 2;
    r.Udv[1][1] = 220, r.Udv[1][2] = -180; // bounds 250 ... -200
    r.Uynp[1][1] = 10, r.Uynp[1][2] = -10;
    r.Alfa_[1][1] = 0, r.Alfa_[1][2] = 20;
    // 200 of 450 V above the bottom is 108 pixels, so row 170, between the grid rows 157 and 181.
    const int zeroY = valueToPixelY(0, -200, 250);
    state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromVoltage};
    RegulationPlot plot(state_, unit_, engine::gsAdjustFromVoltage);
    plot.prepare();
    plot.draw(graphics_);
    expectPixel(75, zeroY, 14, "horizontal zero line");
    expectPixel(75, 157, 15, "grid line at y = 157");
    expectPixel(301, 100, 14, "vertical zero line");
    expectPixel(301, 34, 14, "vertical zero line top");
    expectPixel(300, 100, 8, "no grid line beside the zero line");
    expectPixel(250, 100, 15, "other vertical line");
    RegulationPlot angle(state_, unit_, engine::gsAdjustFromAngle);
    angle.prepare();
    angle.draw(graphics_);
    expectPixel(75, zeroY, 14, "horizontal zero line");
    expectPixel(300, 100, 15, "white vertical line against the angle");
    // The row has 498 pixels from 53 to 550; the bound lets other strokes cover up to 17 of them.
    EXPECT_GT(countColour(53, zeroY, 550, zeroY, 14), 480) << savePicture();
    EXPECT_EQ(countColour(53, 35, 550, zeroY - 1, 14) + countColour(53, zeroY + 1, 550, 277, 14), 0)
        << "one yellow line across the panel, no vertical one (" << savePicture() << ")";
}

TEST_F(FrameTest, FunctionKeysSwitchModesAndRedraw) {
    ExternalPlot& plot = external(true);
    EXPECT_EQ(plot.handleKey(draw::key::f5), KeyEffect::redraw);
    EXPECT_FALSE(plot.ColorsOn);
    // F5 a second time must leave the flag false: the key sets the mode and does not toggle it.
    EXPECT_EQ(plot.handleKey(draw::key::f5), KeyEffect::redraw);
    EXPECT_FALSE(plot.ColorsOn);
    EXPECT_EQ(plot.handleKey(draw::key::f6), KeyEffect::redraw);
    EXPECT_TRUE(plot.ColorsOn);
    EXPECT_EQ(plot.handleKey(draw::key::enter), KeyEffect::leave);
    for (int code : {27, 32, 97, 59, 65, 72})
        EXPECT_EQ(plot.handleKey(code), KeyEffect::ignored) << code;
}
