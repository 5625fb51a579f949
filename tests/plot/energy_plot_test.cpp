#include <gtest/gtest.h>

#include "engine/model_range.h"
#include "plot/axis_mapping.h"
#include "plot/energy_plot.h"
#include "plot_fixture.h"

using namespace tolv;
using namespace tolv::plot;

namespace {

class EnergyPlotTest : public test_support::PlotFixture {
protected:
    // Variant 1: curve k level at efficiency 0.2 k from 0 to 150 A.
    void levelEfficiencyCurves(int count) {
        state_.run.HowValues = static_cast<std::uint8_t>(count);
        state_.factors.Im = 150;
        auto& r = state_.results;
        for (int k = 1; k <= count; ++k) {
            r.It_[k][1] = 0, r.It_[k][2] = 150;
            r.KPD[k][1] = r.KPD[k][2] = 0.2 * k;
            r.tmax[k] = 2;
            r.a_[k] = 15.0 * k;
        }
    }
    // Variants 2 and 3: row 1 of the four quantities, level at 0.2, 0.4, 0.6, 0.8.
    void fourQuantities(const std::vector<double>& voltages) {
        auto& r = state_.results;
        state_.factors.Im = 150;
        // One row of results is enough, because the four curves are four quantities of the same
        // row. The count starts at 1 so that the tests can see the plot raise it to 4.
        state_.run.HowValues = 1;
        for (int i = 1; i <= int(voltages.size()); ++i) {
            // Spreads the currents evenly from 0 to 150 A, so three voltages give 0, 75 and 150 A.
            // The list needs at least two entries, since a single one makes the divisor 0.
            r.It_[1][i] = 150.0 * (i - 1) / (voltages.size() - 1);
            r.Udv[1][i] = voltages[i - 1];
            r.KPD[1][i] = 0.2, r.CosFi[1][i] = 0.4, r.Vu[1][i] = 0.6, r.Xi[1][i] = 0.8;
        }
        r.tmax[1] = static_cast<std::int16_t>(voltages.size());
        r.a_[1] = 30;
    }
};

} // namespace

TEST_F(EnergyPlotTest, CurrentAxisOf150AEndsAt200And150ALandsAt426) {
    levelEfficiencyCurves(1);
    EnergyPlot plot(state_, unit_, engine::gsEnergKPD);
    plot.prepare();
    EXPECT_EQ(plot.Itmax(), 200);
    EXPECT_EQ(valueToPixelX(150, 0, 200, 498), 426); // 425.5 to the even neighbour
    plot.draw(graphics_);
    expectPixel(426, valueToPixelY(0.2, 0, 1), 12, "last point at 150 A");
    expectNotPixel(427, valueToPixelY(0.2, 0, 1), 12, "nothing beyond the last point");
}

TEST_F(EnergyPlotTest, EfficiencyCurvesForThreeAnglesWithLegendsAndLeaders) {
    levelEfficiencyCurves(3);
    EnergyPlot plot(state_, unit_, engine::gsEnergKPD);
    plot.prepare();
    plot.draw(graphics_);
    const int colours[] = {12, 13, 1};
    for (int k = 1; k <= 3; ++k) {
        // Column 175 lies inside the curve, which runs from x = 52 to 426. For k = 2 the row is
        // 278 - 97 = 181, because 0.4 * 243.455 is 97.4.
        const int y = valueToPixelY(0.2 * k, 0, 1);
        expectPixel(175, y, colours[k - 1], "curve " + std::to_string(k));
        EXPECT_GT(countColour(563, 100 + 24 * k, 639, 110 + 24 * k, colours[k - 1]), 5)
            << "legend " << k << " (" << savePicture() << ")";
    }
    EXPECT_EQ(state_.run.HowValues, 3);
}

// A curve with points outside the model's range: its legend gets the mark and
// the legend area the note under the last legend, in light red; none without.
TEST_F(EnergyPlotTest, CurveOutsideTheModelIsNotedInTheLegendArea) {
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        levelEfficiencyCurves(3);
        for (int k = 1; k <= 3; ++k) state_.results.Faults[k][2] = 0;
        if (outside) state_.results.Faults[2][2] = engine::kEfficiencyOutside;
        EnergyPlot plot(state_, unit_, engine::gsEnergKPD);
        plot.prepare();
        plot.draw(graphics_);
        const int note = countColour(540, 100 + 24 * 4, 639, 110 + 24 * 4, 12);
        if (outside)
            EXPECT_GT(note, 5) << savePicture();
        else
            EXPECT_EQ(note, 0) << savePicture();
    }
}

TEST_F(EnergyPlotTest, LeaderIsDashedThreeOnFiveOff) {
    levelEfficiencyCurves(1);
    EnergyPlot plot(state_, unit_, engine::gsEnergKPD);
    plot.prepare();
    plot.draw(graphics_);
    // From the last point (426, 229) to (561, 128): x is the long axis, so the pattern
    // walks one bit per column from x = 426.
    ASSERT_EQ(valueToPixelY(0.2, 0, 1), 229);
    // Offsets 4 to 124 from the leader's start hold 15 dashes of three columns, which makes 45
    // pixels. Counting begins at x = 430, past the curve's own end at 426, so no curve pixel is
    // added.
    int expected = 0;
    for (int x = 430; x <= 550; ++x) expected += (x - 426) % 8 < 3;
    EXPECT_EQ(countColour(430, 128, 550, 229, 12), expected) << savePicture();
}

TEST_F(EnergyPlotTest, FourQuantitiesAgainstCurrentSetHowValuesTo4) {
    fourQuantities({230, 200, 180});
    EnergyPlot plot(state_, unit_, engine::gsEnergFromI);
    plot.prepare();
    plot.draw(graphics_);
    EXPECT_EQ(state_.run.HowValues, 4);
    const int colours[] = {12, 13, 1, 10};
    for (int k = 1; k <= 4; ++k) {
        expectPixel(175, valueToPixelY(0.2 * k, 0, 1), colours[k - 1],
                    "quantity " + std::to_string(k));
        EXPECT_GT(countColour(560, 100 + 24 * k, 639, 110 + 24 * k, colours[k - 1]), 5)
            << "legend " << k << " (" << savePicture() << ")";
    }
    // The subtitle "при A= 30.00 гр." in green under the title.
    EXPECT_GT(countColour(90, 15, 400, 27, 2), 30);
    expectPixel(300, 100, 15, "white line at x = 300 against the current");
}

TEST_F(EnergyPlotTest, AgainstVoltageIsSymmetricWithYellowZeroLineAndNoLeaders) {
    fourQuantities({230, 0, -180});
    EnergyPlot plot(state_, unit_, engine::gsEnergFromU);
    plot.prepare();
    // 230 V goes up to 250, and that bound serves both signs although the lowest voltage is only
    // -180 V.
    EXPECT_EQ(plot.Udvmaxscr(), 250);
    EXPECT_EQ(plot.Udvminscr(), -250);
    plot.draw(graphics_);
    EXPECT_EQ(state_.run.HowValues, 4);
    EXPECT_EQ(valueToPixelX(0, -250, 250, 498), 301);
    expectPixel(301, 100, 14, "yellow line at 0 V, x = 301");
    expectPixel(300, 100, 8, "no grid line beside it");
    // The middle entry is the point at 0 V and shares column 301 with the yellow line, so colour
    // 13 here also shows that the curve is painted over that line.
    expectPixel(301, valueToPixelY(0.4, 0, 1), 13, "cos F at 0 V");
    // Drawn from the most negative voltage: the last point is the highest, at x = 510.
    const int right = valueToPixelX(230, -250, 250, 498);
    expectPixel(right, valueToPixelY(0.8, 0, 1), 10, "X at 230 V");
    // No leaders: nothing of the curves' colours between the panel and the legends.
    for (int colour : {12, 13, 1, 10}) EXPECT_EQ(countColour(552, 0, 558, 277, colour), 0);
    // "0" under the axis at x = 297.
    EXPECT_GT(countColour(297, 280, 306, 292, 15), 3);
}

TEST_F(EnergyPlotTest, VoltageRangeStartsAtTheSecondEntry) {
    struct Case {
        double first, bound;
    } cases[] = {{1.5, 2}, {0.5, 2}, {2, 2}, {230, 250}, {0, 1}, {-5, 1}, {25000, 25000}};
    // Each row falls by 1 V, so c.first is its highest voltage. 0.5 V expects 2, while 0 V and -5
    // V expect 1, even though the -5 V row reaches down to -6 V.
    for (const Case& c : cases) {
        // Empties the results so that nothing from the case before can take part in the range.
        state_ = engine::State{};
        fourQuantities({c.first, c.first - 1});
        EnergyPlot plot(state_, unit_, engine::gsEnergFromU);
        plot.prepare();
        EXPECT_EQ(plot.Udvmaxscr(), c.bound) << c.first;
        EXPECT_EQ(plot.Udvminscr(), -c.bound) << c.first;
    }
}
