#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/str2.h"
#include "plot/axis_mapping.h"
#include "plot/external_plot.h"
#include "plot/plot.h"
#include "plot_fixture.h"

using namespace tolv;
using namespace tolv::plot;

namespace {

class ExternalPlotTest : public test_support::PlotFixture {
protected:
    // Curve k through the given (current, voltage) points.
    void setCurve(int k, const std::vector<std::pair<double, double>>& points, double angle) {
        auto& r = state_.results;
        int i = 0;
        for (auto [I, U] : points) {
            ++i;
            r.It_[k][i] = I;
            r.Udv[k][i] = U;
        }
        r.tmax[k] = static_cast<std::int16_t>(points.size());
        r.a_[k] = angle;
    }
    void setLimiting(const std::vector<double>& U) {
        for (std::size_t i = 0; i < U.size(); ++i) state_.results.Uogr[int(i) + 1] = U[i];
    }

    // One given value: 220 V at no load down to 150 V; limiting curve from -100 V.
    void oneCurve() {
        state_.run.HowValues = 1;
        state_.run.WhatGiven = engine::kGivenAngles;
        state_.factors.Im = 1480;
        setCurve(1, {{0, 220}, {500, 200}, {1480, 150}}, 30);
        setLimiting({-100, -150, -120});
    }
};

} // namespace

TEST_F(ExternalPlotTest, AppendsTheLimitingCurveAndFindsBoundsFromBothRanges) {
    oneCurve();
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    const auto& r = state_.results;
    EXPECT_EQ(r.tmax[2], 3);
    EXPECT_EQ(r.Udv[2][1], -100);
    EXPECT_EQ(r.Udv[2][3], -120);
    EXPECT_EQ(plot.Udvmaxscr(), 250);  // 220 V
    EXPECT_EQ(plot.Udvminscr(), -200); // -150 V
    EXPECT_EQ(plot.Itmax(), 2000);
}

TEST_F(ExternalPlotTest, VoltageBoundsOfTheOtherSignCases) {
    struct Case {
        double top, bottom; // the extreme voltages
        double Udvmaxscr, Udvminscr;
    } cases[] = {
        {2.2, 0.5, 4, 0},       // 2.5 counts as 2; below 1 the axis starts at 0
        {230, 30, 250, 25},     // all positive: floor from the top
        {-30, -150, -40, -200}, // all negative: the top lies at or below the data
        {-30, -35, -40, -50},   // both in one step: the bottom moves one entry down
        {5, 5, 5, 4},
    };
    for (const Case& c : cases) {
        state_ = engine::State{};
        state_.run.HowValues = 1;
        state_.factors.Im = 100;
        setCurve(1, {{0, c.top}, {100, c.bottom}}, 30);
        setLimiting({c.bottom, c.bottom});
        ExternalPlot plot(state_, unit_);
        plot.prepare();
        EXPECT_EQ(plot.Udvmaxscr(), c.Udvmaxscr) << c.top << " ... " << c.bottom;
        EXPECT_EQ(plot.Udvminscr(), c.Udvminscr) << c.top << " ... " << c.bottom;
    }
}

TEST_F(ExternalPlotTest, PointsLandWhereTheValueToPixelRuleSays) {
    oneCurve();
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    plot.draw(graphics_);
    // 500 A on 0 ... 2000 A: x = 52 + 496 / 4 = 176; 200 V on -200 ... 250 V.
    const int y = 278 - static_cast<int>(std::nearbyint(400 * 243.455 / 450)); // 61.6 -> 62
    EXPECT_EQ(y, 62);
    expectPixel(176, 62, 12, "second point of curve 1");
    EXPECT_EQ(valueToPixelX(500, 0, 2000, 496), 176);
    // The first point at 0 A, 220 V and the limiting curve's first point at -100 V.
    expectPixel(52, 278 - 227, 12, "first point of curve 1"); // 420*243.455/450 = 227.2
    expectPixel(52, valueToPixelY(-100, -200, 250), 13, "limiting curve start");
}

TEST_F(ExternalPlotTest, CurvesTakeTheSixColoursInOrder) {
    state_.run.HowValues = 5;
    state_.run.WhatGiven = engine::kGivenAngles;
    state_.factors.Im = 1480;
    // Level curves at separate voltages, so that none crosses another at x = 75.
    const double U[] = {200, 150, 100, 50, 20};
    for (int k = 1; k <= 5; ++k) setCurve(k, {{0, U[k - 1]}, {1000, U[k - 1]}}, 10.0 * k);
    setLimiting({-100, -100});
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    plot.draw(graphics_);
    const int colours[] = {12, 13, 1, 10, 7, 3};
    for (int k = 1; k <= 6; ++k) {
        const double v = k <= 5 ? U[k - 1] : -100;
        expectPixel(75, valueToPixelY(v, plot.Udvminscr(), plot.Udvmaxscr()), colours[k - 1],
                    "curve " + std::to_string(k));
    }
}

TEST_F(ExternalPlotTest, LegendStandsAt560WithADashedLeaderFromTheLastPoint) {
    state_.run.HowValues = 1;
    state_.run.WhatGiven = engine::kGivenVoltages; // legend of curve 1 at y = 124
    state_.factors.Im = 1480;
    // On -200 ... 250 V, a curve level at the pixel row y = 128 from 500 A to its end at
    // x = 300 (1000 A).
    const double U = -200 + (278 - 128) * 450 / 243.455;
    setCurve(1, {{0, 220}, {500, U}, {1000, U}}, 30);
    setLimiting({-150, -150, -150});
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    plot.draw(graphics_);
    ASSERT_EQ(valueToPixelY(U, plot.Udvminscr(), plot.Udvmaxscr()), 128);
    // Three pixels on, five off, from x = 300 on; the off ones keep the panel or grid.
    for (int x = 300; x <= 545; ++x) {
        if ((x - 300) % 8 < 3)
            expectPixel(x, 128, 12, "leader dash");
        else
            expectNotPixel(x, 128, 12, "leader gap");
    }
    // The legend text "30гр" right of x = 560 in the curve's colour, in the rows of its
    // text box from y = 124, and nothing of that colour above it.
    EXPECT_GT(countColour(560, 124, 639, 124 + graphics_.textHeight("0"), 12), 20);
    EXPECT_EQ(countColour(562, 100, 639, 123, 12), 0);
    // The limiting curve's legend " О.Х." at y = 250 in light magenta.
    EXPECT_GT(countColour(560, 250, 639, 262, 13), 10);
}

TEST_F(ExternalPlotTest, LegendRowsFollowTheKindOfGivenValues) {
    for (engine::GivenKind what : {engine::kGivenVoltages, engine::kGivenAngles}) {
        state_ = engine::State{};
        state_.run.HowValues = 5;
        state_.run.WhatGiven = what;
        state_.factors.Im = 100;
        for (int k = 1; k <= 5; ++k) setCurve(k, {{0, 10.0 * k}, {50, 10.0 * k}}, k);
        setLimiting({-5, -5});
        ExternalPlot plot(state_, unit_);
        plot.prepare();
        plot.draw(graphics_);
        const int colours[] = {12, 13, 1, 10, 7};
        for (int k = 1; k <= 5; ++k) {
            const int y = what == engine::kGivenVoltages ? 100 + 24 * k : 150 - 24 * k;
            // The text starts in its box: some ink of the curve's colour in y ... y + 10.
            EXPECT_GT(countColour(563, y, 639, y + 10, colours[k - 1]), 5)
                << "WhatGiven " << int(what) << " curve " << k << " (" << savePicture() << ")";
        }
    }
}

TEST_F(ExternalPlotTest, PlusAndMinusStepThroughTheTableFrom40) {
    state_.run.HowValues = 1;
    state_.factors.Im = 37;
    setCurve(1, {{0, 100}, {37, 90}}, 30);
    setLimiting({-50, -60});
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    plot.draw(graphics_);
    EXPECT_EQ(plot.Itmax(), 40);
    const double zoomIn[] = {25, 20, 10, 8, 5, 4, 2.5, 2, 1, 1, 1};
    for (double expected : zoomIn) {
        EXPECT_EQ(plot.handleKey(draw::key::plus), KeyEffect::redraw);
        plot.draw(graphics_);
        EXPECT_EQ(plot.Itmax(), expected);
    }
    const double zoomOut[] = {2, 2.5, 4, 5, 8, 10, 20, 25, 40, 40};
    for (double expected : zoomOut) {
        EXPECT_EQ(plot.handleKey(draw::key::minus), KeyEffect::redraw);
        plot.draw(graphics_);
        EXPECT_EQ(plot.Itmax(), expected);
    }
}

TEST_F(ExternalPlotTest, AxisLabelsShowTheZoomedBounds) {
    state_.run.HowValues = 1;
    state_.factors.Im = 37;
    setCurve(1, {{0, 100}, {37, 90}}, 30);
    setLimiting({-50, -60});
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    plot.handleKey(draw::key::plus); // 25, middle 12.5
    plot.draw(graphics_);
    const draw::Canvas got = canvas_;

    // The same labels drawn alone in the label style.
    draw::Canvas reference;
    draw::Graphics g(reference, test_support::sharedFonts(font_));
    g.setTextStyle(font_, draw::TextDirection::horizontal, 5);
    g.outTextXY(520, 280, engine::str2(25, 7, 5, false));
    g.outTextXY(280, 280, engine::str2(12.5, 8, 5, false));
    g.outTextXY(30, 280, engine::str2(0, 7, 5, false));
    int ink = 0;
    for (int y = 280; y < 300; ++y)
        for (int x = 0; x < 640; ++x)
            if (reference.at(x, y) != 0) {
                ++ink;
                expectPixel(x, y, 15, "axis label ink");
            }
    EXPECT_GT(ink, 30);
    EXPECT_EQ(engine::str2(12.5, 8, 5, false), "  12.5  ");
}

TEST_F(ExternalPlotTest, PointsRightOfThePanelRepeatTheLastPointInside) {
    state_.run.HowValues = 1;
    state_.run.WhatGiven = engine::kGivenAngles;
    state_.factors.Im = 37;
    setCurve(1, {{0, 100}, {20, 100}, {30, 50}, {37, 40}}, 30);
    setLimiting({-50, -50, -50, -50});
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    for (int i = 0; i < 2; ++i) plot.handleKey(draw::key::plus); // 0 ... 20 A
    plot.draw(graphics_);
    const int y100 = valueToPixelY(100, plot.Udvminscr(), plot.Udvmaxscr());
    expectPixel(548, y100, 12, "curve up to 20 A");
    // The line falling to the point at 30 A would leave the panel just below that row
    // (at x = 550 one row down); instead the curve stops at x = 548. The leader to the
    // legend passes x = 549 only from four rows down.
    for (int x : {549, 550})
        for (int y = y100 + 1; y <= y100 + 3; ++y) expectNotPixel(x, y, 12, "beyond the panel");
}

TEST_F(ExternalPlotTest, PreviousPointCarriesOverBetweenShowings) {
    // The first showing leaves its last point, the limiting curve's end, in the unit.
    oneCurve();
    {
        ExternalPlot plot(state_, unit_);
        plot.prepare();
        plot.draw(graphics_);
    }
    const draw::Point expected{52 + 496 * 1480 / 2000, valueToPixelY(-120, -200, 250)};
    EXPECT_EQ(unit_.outPrevious, expected);

    // A second showing whose first curve lies wholly right of the panel starts from
    // that point: the curve collapses onto it.
    unit_.outPrevious = {400, 100};
    state_ = engine::State{};
    state_.run.HowValues = 1;
    state_.run.WhatGiven = engine::kGivenAngles;
    state_.factors.Im = 10;
    setCurve(1, {{50, 60}, {80, 40}}, 30);
    setLimiting({-50, -50});
    ExternalPlot second(state_, unit_);
    second.prepare();
    second.draw(graphics_);
    // Curve 1 and then the limiting curve collapse onto the remembered point; curve 1's
    // dashed leader starts there.
    expectPixel(400, 100, 13, "limiting curve on the remembered point");
    expectPixel(401, 100, 12, "leader of curve 1 from the remembered point");
}

TEST_F(ExternalPlotTest, EmptyRunDrawsTheFrameWithoutCurves) {
    state_.run.HowValues = 0;
    state_.factors.Im = 100;
    ExternalPlot plot(state_, unit_);
    plot.prepare();
    plot.draw(graphics_);
    expectPixel(60, 40, 8, "panel");
}
