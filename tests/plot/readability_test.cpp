// What makes a plot readable beyond the point positions: zero lines where 0 is, axis
// labels that say the value under them and stand whole, curves kept in the panel,
// legends only for drawn curves, and black-and-white line patterns.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/str2.h"
#include "plot/axis_mapping.h"
#include "plot/energy_plot.h"
#include "plot/external_plot.h"
#include "plot/graph_painter.h"
#include "plot/regulation_plot.h"
#include "plot_fixture.h"

using namespace tolv;
using namespace tolv::plot;

namespace {

class ReadabilityTest : public test_support::PlotFixture {
protected:
    // One regulation curve from `top` V at 0 degrees to `bottom` V at 150 degrees.
    RegulationPlot& regulation(double top, double bottom, bool colours = true) {
        auto& r = state_.results;
        state_.run.HowValues = 1;
        state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromAngle};
        r.Id[1] = 100;
        r.tmax[1] = 2;
        r.Alfa_[1][1] = 0, r.Alfa_[1][2] = 150;
        r.Udv[1][1] = top, r.Udv[1][2] = bottom;
        regulation_ = std::make_unique<RegulationPlot>(state_, unit_, engine::gsAdjustFromAngle);
        regulation_->prepare();
        regulation_->ColorsOn = colours;
        regulation_->draw(graphics_);
        return *regulation_;
    }

    // Energy variants 2 and 3: the four quantities level at 0.2, 0.4, 0.6 and 0.8
    // over `voltages` (the currents spread from 0 to 150 A).
    void fourQuantities(const std::vector<double>& voltages) {
        auto& r = state_.results;
        state_.factors.Im = 150;
        state_.run.HowValues = 1;
        const int n = static_cast<int>(voltages.size());
        for (int i = 1; i <= n; ++i) {
            r.It_[1][i] = n > 1 ? 150.0 * (i - 1) / (n - 1) : 0;
            r.Udv[1][i] = voltages[i - 1];
            r.KPD[1][i] = 0.2, r.CosFi[1][i] = 0.4, r.Vu[1][i] = 0.6, r.Xi[1][i] = 0.8;
        }
        r.tmax[1] = static_cast<std::int16_t>(n);
        r.a_[1] = 30;
    }

    // Ink of `text` drawn alone at (x, y) in the graphics' current text style.
    draw::Canvas alone(int x, int y, std::string_view text) {
        draw::Canvas reference;
        draw::Graphics g(reference, test_support::sharedFonts(font_));
        g.setTextStyle(font_, draw::TextDirection::horizontal, 0);
        g.setUserCharSize(12, 7, 6, 5);
        if (!titleStyle_) g.setTextStyle(font_, draw::TextDirection::horizontal, 5);
        g.outTextXY(x == kRightAligned ? kAxisLabelRight - g.textWidth(text) : x, y, text);
        return reference;
    }

    // Every ink pixel of the reference is white in the picture, and inside the box
    // the picture has no white the reference has not.
    bool sameInk(const draw::Canvas& reference, int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if ((reference.at(x, y) != 0) != (canvas_.at(x, y) == 15)) return false;
        return true;
    }

    static constexpr int kRightAligned = -1;
    bool titleStyle_ = true;
    std::unique_ptr<RegulationPlot> regulation_;
};

} // namespace

// The yellow line and its "0" stand at 0 V of the axis, or are left out when 0 is not
// inside it; the grid line at y = 157 is then an ordinary white one.
TEST_F(ReadabilityTest, RegulationZeroLineAndLabelAtZeroVolts) {
    struct Case {
        double top, bottom, max, min;
    } cases[] = {{380, -180, 400, -200},
                 {220, -180, 250, -200},
                 {80, -380, 80, -400},
                 {230, 30, 250, 25},
                 {-20, -180, -20, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + " ... " + std::to_string(c.bottom));
        regulation(c.top, c.bottom);
        ASSERT_EQ(regulation_->Udvmaxscr(), c.max);
        ASSERT_EQ(regulation_->Udvminscr(), c.min);
        const std::optional<int> zero = zeroPixelY(c.min, c.max);
        if (zero) {
            EXPECT_GT(countColour(53, *zero, 550, *zero, 14), 480) << savePicture();
            EXPECT_EQ(countColour(53, 35, 550, *zero - 1, 14), 0) << savePicture();
            EXPECT_EQ(countColour(53, *zero + 1, 550, 277, 14), 0) << savePicture();
            EXPECT_TRUE(sameInk(alone(kRightAligned, *zero - 2, "0"), 0, *zero - 8, 49, *zero + 10))
                << "\"0\" left of the axis at the line; " << savePicture();
            if (std::abs(*zero - 157) > 2) expectPixel(75, 157, 15, "white grid line");
        } else {
            EXPECT_EQ(countColour(0, 0, 639, 349, 14), 0) << "no zero line; " << savePicture();
            EXPECT_EQ(countColour(0, 45, 49, 262, 15), 0) << "no \"0\"; " << savePicture();
            expectPixel(75, 157, 15, "white grid line");
        }
    }
}

// 0 ... 200 degrees over x = 52 ... 550: "180" stands centred under 180 degrees, the
// grid line at x = 500, and the unit after the axis end.
TEST_F(ReadabilityTest, AngleAxisLabelStandsUnderItsValue) {
    regulation(220, -180);
    const int x180 = valueToPixelX(180, 0, 200, 498);
    ASSERT_EQ(x180, 500);
    draw::Canvas reference;
    draw::Graphics g(reference, test_support::sharedFonts(font_));
    g.setTextStyle(font_, draw::TextDirection::horizontal, 0);
    g.setUserCharSize(12, 7, 6, 5);
    const int w = g.textWidth("180");
    g.outTextXY(x180 - w / 2, 280, "180");
    EXPECT_TRUE(sameInk(reference, 460, 280, 552, 295)) << savePicture();
    EXPECT_GT(countColour(553, 280, 639, 295, 15), 10) << "the unit; " << savePicture();
}

// A five-character bound ("-2000", "-8000") stands whole left of the axis bar.
TEST_F(ReadabilityTest, LongVoltageLabelsStandWholeLeftOfTheAxis) {
    struct Case {
        bool regulationPlot;
        double low;
        const char* label;
        int y;
    } cases[] = {{true, -1900, "-2000", 270},
                 {true, -7900, "-8000", 270},
                 {false, -1900, "-2000", 260},
                 {false, -7900, "-8000", 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        state_ = engine::State{};
        engine::SetDefaultValues(state_);
        graphics_.clearDevice();
        if (c.regulationPlot) {
            regulation(220, c.low);
            EXPECT_EQ(regulation_->Udvminscr(), std::stod(c.label));
        } else {
            externalRun();
            state_.results.Uogr[2] = c.low;
            ExternalPlot plot(state_, unit_);
            plot.prepare();
            EXPECT_EQ(plot.Udvminscr(), std::stod(c.label));
            plot.draw(graphics_);
        }
        // Written in the plot's style when it fits, else in the smaller label style.
        bool whole = false;
        for (bool title : {true, false}) {
            titleStyle_ = title;
            if (title && !c.regulationPlot) continue;
            whole = whole || sameInk(alone(kRightAligned, c.y, c.label), 0, c.y - 2, 50, c.y + 12);
        }
        EXPECT_TRUE(whole) << savePicture();
    }
}

// Values beyond the axis bounds (the power factor down to -0.92 on a 0 ... 1 axis)
// leave no curve pixel outside the curves' area; only the leader runs on to the legend.
TEST_F(ReadabilityTest, CurvesStayInsideThePanel) {
    fourQuantities({0, 0, 0});
    auto& r = state_.results;
    r.Xi[1][1] = 0.5, r.Xi[1][2] = -0.3, r.Xi[1][3] = -0.92;
    r.KPD[1][3] = 1.6;
    for (bool colours : {true, false}) {
        state_.run.GraphSelect = {engine::gsEnerg, engine::gsEnergFromI};
        EnergyPlot plot(state_, unit_, engine::gsEnergFromI);
        plot.prepare();
        plot.ColorsOn = colours;
        plot.draw(graphics_);
        if (colours) {
            for (int colour : {12, 10}) {
                EXPECT_EQ(countColour(0, 0, 551, kCurveArea.top - 1, colour) +
                              countColour(0, kCurveArea.bottom + 1, 551, 349, colour),
                          0)
                    << colour << "; " << savePicture("colour");
            }
            EXPECT_GT(countColour(53, 270, 550, 278, 10), 10) << "X runs down to the axis";
        } else {
            // Below the axis only the labels and the source data, as without the curve.
            draw::Canvas withCurve = canvas_;
            r.Xi[1][2] = r.Xi[1][3] = 0.5;
            r.KPD[1][3] = 0.2;
            plot.draw(graphics_);
            for (int y = 280; y < 350; ++y)
                for (int x = 0; x < 640; ++x)
                    ASSERT_EQ(withCurve.at(x, y), canvas_.at(x, y)) << x << "," << y;
        }
    }
}

// A skipped value (no points) has no legend and no leader; an empty run has none at all.
TEST_F(ReadabilityTest, OnlyDrawnCurvesHaveLegends) {
    state_.run.HowValues = 3;
    state_.factors.Im = 150;
    auto& r = state_.results;
    for (int k = 1; k <= 3; ++k) {
        r.It_[k][1] = 0, r.It_[k][2] = 150;
        r.KPD[k][1] = r.KPD[k][2] = 0.2 * k;
        r.tmax[k] = 2;
        r.a_[k] = 15.0 * k;
    }
    r.tmax[2] = 0;
    r.a_[2] = 0.001;
    EnergyPlot plot(state_, unit_, engine::gsEnergKPD);
    plot.prepare();
    plot.draw(graphics_);
    EXPECT_GT(countColour(560, 124, 639, 134, 12), 5) << "legend 1; " << savePicture();
    EXPECT_EQ(countColour(0, 0, 639, 349, 13), 0) << "nothing of curve 2; " << savePicture();
    EXPECT_GT(countColour(560, 172, 639, 182, 1), 5) << "legend 3; " << savePicture();

    graphics_.clearDevice();
    state_ = engine::State{};
    engine::SetDefaultValues(state_);
    fourQuantities({});
    EnergyPlot empty(state_, unit_, engine::gsEnergFromI);
    empty.prepare();
    empty.draw(graphics_);
    for (int colour : {12, 13, 1, 10})
        EXPECT_EQ(countColour(0, 0, 639, 349, colour), 0) << colour << "; " << savePicture();

    // The external plot: the first of two angles skipped (no points).
    graphics_.clearDevice();
    state_ = engine::State{};
    engine::SetDefaultValues(state_);
    externalRun();
    state_.run.HowValues = 2;
    r.tmax[2] = 2;
    r.It_[2][1] = 0, r.It_[2][2] = 30;
    r.Udv[2][1] = 90, r.Udv[2][2] = 70;
    r.tmax[1] = 0;
    ExternalPlot external(state_, unit_);
    external.prepare();
    external.draw(graphics_);
    EXPECT_EQ(countColour(0, 0, 639, 349, 12), 0) << "nothing of curve 1; " << savePicture();
    EXPECT_GT(countColour(560, 150 - 48, 639, 160 - 48, 13), 5) << "legend 2; " << savePicture();
}

// In black and white each curve has its own pattern, shown again under its legend,
// and the grid is sparse dots that a curve along it does not vanish into.
TEST_F(ReadabilityTest, BlackAndWhiteCurvesHaveTheirOwnPatterns) {
    fourQuantities({230, 0, -230});
    // The quantities lie on grid lines: 0.2 ... 0.8 of 243.455 pixels.
    EnergyPlot plot(state_, unit_, engine::gsEnergFromU);
    plot.prepare();
    plot.ColorsOn = false;
    plot.draw(graphics_);
    const int x0 = valueToPixelX(-230, -250, 250, 498);
    std::uint16_t seen[4] = {};
    for (int k = 1; k <= 4; ++k) {
        const int y = valueToPixelY(0.2 * k, 0, 1);
        const std::uint16_t pattern = draw::patternOf(curveLineStyle(k));
        seen[k - 1] = pattern;
        for (int i = 0; i < 160; ++i) {
            const int x = x0 + i;
            if (x % 50 == 0 || x == 301) continue; // the vertical grid and zero lines
            const bool on = (pattern >> (15 - i % 16)) & 1;
            // An off pixel shows the grid's dots at most.
            const int expected = on ? 15 : (x - 51) % 8 == 0 ? canvas_.at(x, y) : 0;
            EXPECT_EQ(canvas_.at(x, y), expected) << "curve " << k << " at " << x;
        }
        const int sampleY = 100 + 24 * k + 14;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(canvas_.at(560 + i, sampleY), ((pattern >> (15 - i % 16)) & 1) ? 15 : 0)
                << "legend sample " << k << " at " << i << " (" << savePicture() << ")";
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(seen[a], seen[b]);
    // A grid line with no curve on it: one pixel in eight.
    const int gridY = 59;
    int dots = 0;
    for (int x = 53; x <= 550; ++x) dots += (x - 51) % 8 == 0;
    EXPECT_EQ(countColour(53, gridY, 550, gridY, 15), dots) << savePicture();
}
