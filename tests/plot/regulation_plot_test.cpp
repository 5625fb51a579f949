/*
 * Draws regulation curves from made-up results and checks the voltage axis bounds, the mirrored
 * curves of a two-set converter and single pixels of the picture. Each test fills the fixture's
 * state through fourCurves, builds a RegulationPlot on that state and calls prepare before it
 * reads bounds or draws. The two-set test expects prepare to write into the same state, adding
 * curves 5 to 8 and raising HowValues to 8. Expected pixels follow from the chosen voltages, so a
 * change to fourCurves moves them too.
 */
#include <gtest/gtest.h>

#include "plot/axis_mapping.h"
#include "plot/regulation_plot.h"
#include "plot_fixture.h"

using namespace tolv;
using namespace tolv::plot;

namespace {

class RegulationPlotTest : public test_support::PlotFixture {
protected:
    // Four curves falling from `top` V at 0 degrees to `bottom` V at 150 degrees, the
    // control voltage from +10 V to -10 V; curve k is shifted down by `step` (k - 1) V.
    void fourCurves(double top, double bottom, double step = 10) {
        auto& r = state_.results;
        state_.run.HowValues = 4;
        for (int k = 1; k <= 4; ++k) {
            r.Id[k] = 100.0 * k;
            r.tmax[k] = 3;
            const double shift = step * (k - 1);
            const double angles[] = {0, 90, 150};
            // The shift leaves out the last point, so the four curves meet at `bottom`. With 220,
            // -180 and step 10 the middle points are 20, 10, 0 and -10 V, and the lowest voltage
            // stays -180 V.
            const double volts[] = {top - shift, (top + bottom) / 2 - shift, bottom};
            for (int i = 1; i <= 3; ++i) {
                r.Alfa_[k][i] = angles[i - 1];
                r.Udv[k][i] = volts[i - 1];
                // Linear in the angle: 10 V at 0 degrees, 10 - 12 = -2 V at 90 and -10 V at 150.
                r.Uynp[k][i] = 10 - angles[i - 1] * 20 / 150;
            }
        }
    }
};

} // namespace

TEST_F(RegulationPlotTest, OneSetAgainstAngleDrawsFourCurvesWithLegends) {
    fourCurves(220, -180);
    state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromAngle};
    RegulationPlot plot(state_, unit_, engine::gsAdjustFromAngle);
    plot.prepare();
    EXPECT_EQ(plot.Udvmaxscr(), 250);
    EXPECT_EQ(plot.Udvminscr(), -200);
    plot.draw(graphics_);
    const int colours[] = {12, 13, 1, 10};
    for (int k = 1; k <= 4; ++k) {
        // 90 degrees: x = 52 + 90 * 498 / 200 = 276.1.
        const double U = state_.results.Udv[k][2];
        expectPixel(276, valueToPixelY(U, -200, 250), colours[k - 1], "curve " + std::to_string(k));
        // Each legend stands 24 rows above the one before: rows 148 to 158 for curve 1, 76 to 86
        // for curve 4.
        EXPECT_GT(countColour(560, 172 - 24 * k, 639, 182 - 24 * k, colours[k - 1]), 5)
            << "legend " << k << " (" << savePicture() << ")";
    }
    EXPECT_EQ(state_.run.HowValues, 4);
    // The subtitle of a one-set converter, white, under the title.
    EXPECT_GT(countColour(90, 15, 500, 27, 15), 100);
}

TEST_F(RegulationPlotTest, TwoSetAgainstVoltageAddsMirroredCurves) {
    fourCurves(220, 20);
    state_.run.Reverse = 1;
    state_.run.GraphSelect = {engine::gsAdjust, engine::gsAdjustFromVoltage};
    RegulationPlot plot(state_, unit_, engine::gsAdjustFromVoltage);
    plot.prepare();
    const auto& r = state_.results;
    EXPECT_EQ(state_.run.HowValues, 8);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(r.tmax[k + 4], r.tmax[k]);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(r.Udv[k + 4][i], -r.Udv[k][i]);
            EXPECT_EQ(r.Uynp[k + 4][i], -r.Uynp[k][i]);
        }
    }
    // The mirror of 220 V is -220 V, so both bounds round out to 250 in magnitude.
    EXPECT_EQ(plot.Udvmaxscr(), 250);
    EXPECT_EQ(plot.Udvminscr(), -250);
    plot.draw(graphics_);
    // Curve 1's middle point at (-2 V, 120 V) and its mirror at (2 V, -120 V), both red.
    const int x = valueToPixelX(r.Uynp[1][2], -20, 20, 498);
    const int xm = valueToPixelX(-r.Uynp[1][2], -20, 20, 498);
    expectPixel(x, valueToPixelY(120, -250, 250), 12, "curve 1");
    expectPixel(xm, valueToPixelY(-120, -250, 250), 12, "curve 5");
    // The voltages map to 276.1 and 325.9; rounded to 276 and 326 they add up to 602, while
    // cutting the fractions would give 601.
    EXPECT_EQ(x + xm, 2 * 301) << "mirrored about 0 V at x = 301";
    // Four legends only.
    EXPECT_EQ(countColour(560, 40, 639, 70, 12) + countColour(560, 40, 639, 70, 13), 0);
}

TEST_F(RegulationPlotTest, VoltageBoundsOfTheSignCases) {
    struct Case {
        double top, bottom, Udvmaxscr, Udvminscr;
    } cases[] = {
        {220, -180, 250, -200}, {230, 30, 250, 25},     {2.2, 1.5, 4, 1},
        {2.2, 0.5, 4, 0},       {-20, -180, -20, -200}, {-30, -35, -40, -50},
    };
    for (const Case& c : cases) {
        state_ = engine::State{};
        // Step 0 lays the curves on each other, so top and bottom are the whole range. A step of
        // 10 would take the 2.2 V curves down to -27.8 V and change the sign case.
        fourCurves(c.top, c.bottom, 0);
        RegulationPlot plot(state_, unit_, engine::gsAdjustFromAngle);
        plot.prepare();
        EXPECT_EQ(plot.Udvmaxscr(), c.Udvmaxscr) << c.top << " ... " << c.bottom;
        EXPECT_EQ(plot.Udvminscr(), c.Udvminscr) << c.top << " ... " << c.bottom;
    }
}
