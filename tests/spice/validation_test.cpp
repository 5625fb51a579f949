// The limits of the comparison, on reports made by hand; and the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/default_state.h"
#include "spice/comparison_table.h"
#include "spice/netlist.h"
#include "spice/validation.h"

namespace {

using namespace tolv::spice;

// A point that passes when the deviation is 0: simulated, settled, known to the model and in the
// same regime on both sides. Tests start from it and spoil one thing, so a failure has one cause.
// The deviation moves the converter voltage only.
ComparedPoint point(Regime regime, double deviationPercent) {
    ComparedPoint p;
    p.alphaDeg = 30;
    p.backEmf = 200;
    p.simulated = true;
    p.settled = true;
    p.current = 100;
    p.simRegime = regime;
    p.modelKnown = true;
    p.model.regime = regime;
    p.model.converterVoltage = 200;
    p.model.motorVoltage = 190;
    // The deviation is in percent of the model's value: 0.09 gives 200.18 V against 200 V.
    p.converterVoltage = 200 * (1 + deviationPercent / 100);
    p.motorVoltage = 190;
    return p;
}

BoundaryResult boundary(double deviationPercent) {
    BoundaryResult b;
    b.alphaDeg = 30;
    b.modelCurrent = 10;
    b.found = true;
    // Percent of the model's current: 0.11 gives 10.011 against 10.
    b.simCurrent = 10 * (1 + deviationPercent / 100);
    return b;
}

TEST(ValidationLimits, EachRangeHasItsOwnLimit) {
    struct Case {
        Regime regime;
        double deviation;
        bool passes;
    } cases[] = {
        {Regime::discontinuous, 0.09, true}, {Regime::discontinuous, -0.11, false},
        {Regime::continuous, 0.99, true},    {Regime::continuous, -0.5, true},
        {Regime::continuous, 1.01, false},
    };
    for (const Case& c : cases) {
        ValidationReport r;
        r.points.push_back(point(c.regime, c.deviation));
        EXPECT_EQ(validationFailures(r).empty(), c.passes)
            << regimeName(c.regime) << " " << c.deviation;
    }
    // Boundaries are held to the narrow limit too: 0.09 percent passes and 0.11 fails, in both
    // directions.
    for (double d : {0.09, -0.09}) {
        ValidationReport r;
        r.boundaries.push_back(boundary(d));
        EXPECT_TRUE(validationFailures(r).empty()) << d;
    }
    for (double d : {0.11, -0.11}) {
        ValidationReport r;
        r.boundaries.push_back(boundary(d));
        EXPECT_EQ(validationFailures(r).size(), 1u) << d;
    }
}

// The motor voltage is held to the same limits as the converter voltage: a point
// where it alone deviates fails as well.
TEST(ValidationLimits, MotorVoltageAloneFailsBeyondTheLimit) {
    struct Case {
        Regime regime;
        double deviation; // percent, of the motor voltage only
        bool passes;
    } cases[] = {
        {Regime::discontinuous, 0.09, true}, {Regime::discontinuous, 0.11, false},
        {Regime::continuous, -0.99, true},   {Regime::continuous, -1.01, false},
        {Regime::continuous, 5, false},
    };
    for (const Case& c : cases) {
        ValidationReport r;
        // The converter voltage agrees exactly, so only the motor voltage can cause the failure.
        ComparedPoint p = point(c.regime, 0);
        p.motorVoltage = p.model.motorVoltage * (1 + c.deviation / 100);
        r.points.push_back(p);
        EXPECT_EQ(validationFailures(r).empty(), c.passes)
            << regimeName(c.regime) << " " << c.deviation;
    }
}

TEST(ValidationLimits, DoubtfulPointsFail) {
    ComparedPoint unsettled = point(Regime::continuous, 0);
    unsettled.settled = false;
    ComparedPoint otherRegime = point(Regime::continuous, 0);
    otherRegime.simRegime = Regime::discontinuous;
    // Only the problem is set and everything else keeps its default, as for a point whose
    // simulation gave no values.
    ComparedPoint failed;
    failed.problem = "the simulator reported \"Timestep too small\"";
    ComparedPoint unknown = point(Regime::discontinuous, 0);
    unknown.modelKnown = false;
    BoundaryResult notFound;
    notFound.problem = "the simulated regimes do not change once within the bracket";
    for (const ComparedPoint& p : {unsettled, otherRegime, failed, unknown}) {
        // A fresh report for each point, so that the count of one belongs to that point alone. The
        // voltages agree in the points made by the helper, so it is the doubt itself that fails
        // them.
        ValidationReport r;
        r.points.push_back(p);
        EXPECT_EQ(validationFailures(r).size(), 1u) << p.problem;
    }
    ValidationReport r;
    r.boundaries.push_back(notFound);
    auto f = validationFailures(r);
    ASSERT_EQ(f.size(), 1u);
    // The boundary's own problem text must reach the failure message, or the reader would not
    // learn why it failed.
    EXPECT_NE(f[0].find("do not change once"), std::string::npos);
}

// The line currents of ideal valves without overlap: blocks of Id, 120 degrees
// wide, of both signs in the bridge and of one sign in the zero circuit,
// centred `phi` after the phase voltage's peak.
TEST(SimulatedEnergy, IdealLineCurrentsGiveTheirKnownFactors) {
    // The fundamental of a block of 120 degrees and both signs has the amplitude 2k Id, about
    // 110.3 for Id = 100. With blocks of one sign it is half that.
    const double Id = 100, k = std::sqrt(3.0) / M_PI;
    // Here nu is the effective value of the fundamental over that of the current without its mean.
    // Zero circuit: 55.13 / sqrt(2) = 38.98, and sqrt(Id²/3 - Id²/9) = 47.14, which gives 0.827.
    // With the mean left in, the ratio would be 0.675 and the case would fail.
    struct Case {
        const char* name;
        double mean, meanSquare, amplitude; // of the current and its fundamental
        double phiDeg, nu;
    } cases[] = {
        {"bridge", 0, 2.0 / 3 * Id * Id, 2 * k * Id, 30, 3 / M_PI},
        {"bridge, inverter", 0, 2.0 / 3 * Id * Id, 2 * k * Id, 150, 3 / M_PI},
        {"zero", Id / 3, Id * Id / 3, k * Id, 60, 3 / M_PI * std::sin(M_PI / 3)},
    };
    for (const Case& c : cases) {
        const double phi = c.phiDeg * M_PI / 180;
        SimulationResult r;
        // i1 = A sin(wt - phi): its means against sin wt and cos wt.
        r.line = LineCurrent{c.mean, c.meanSquare, c.amplitude / 2 * std::cos(phi),
                             -c.amplitude / 2 * std::sin(phi)};
        r.overlapDeg = 5;
        auto e = simulatedEnergy(r);
        ASSERT_TRUE(e) << c.name;
        // At 150 degrees the cosine is negative, so the inverter case fails if the sign is lost on
        // the way from the two means.
        EXPECT_NEAR(e->cosPhi, std::cos(phi), 1e-12) << c.name;
        EXPECT_NEAR(e->nu, c.nu, 1e-12) << c.name;
        EXPECT_NEAR(e->chi, c.nu * std::cos(phi), 1e-12) << c.name;
        EXPECT_EQ(e->gammaDeg, 5);
    }
    SimulationResult none;
    EXPECT_FALSE(simulatedEnergy(none));
    // A line current of zeros is present but useless: its factors would be 0 divided by 0.
    none.line = LineCurrent{};
    EXPECT_FALSE(simulatedEnergy(none)) << "no current, no factors";
}

TEST(Explanation, EachSimplificationHasItsShare) {
    tolv::engine::State s = tolv::fixtures::defaultState(tolv::engine::tcMost);
    const auto& p = s.params;
    const double I = 1497, exact = 3 * std::sqrt(6.0) / M_PI;
    // At the overlap of the commutation relation the drop at the mean current
    // is the simulated one: nothing left to explain but the other two.
    const double g = overlapDeg(p, 30, I);
    // Each share is the simulated voltage less the model's, so a positive one means that the
    // simulation lies higher.
    Explanation e = explainDeviation(p, 30, I, g);
    EXPECT_NEAR(e.commutation, 0, 1e-9);
    // Six overlaps of g degrees fall in a period of 360: with g = 20 they would fill a third of
    // it. For that part the drop is smaller by half of Ra + Rt times the current.
    EXPECT_NEAR(e.overlapResistance, 6 * g / 360 * (p.Ra + p.Rt) / 2 * I, 1e-12);
    EXPECT_NEAR(e.rounding, (exact - 2.34) * p.U1 / p.Ktr * std::cos(M_PI / 6), 1e-12);
    // The exact factor is about 2.33909, so the model's rounded 2.34 puts its voltage slightly too
    // high.
    EXPECT_LT(e.rounding, 0);
    // Less overlap in the simulation: less drop there, the simulation higher.
    EXPECT_GT(explainDeviation(p, 30, I, g / 2).commutation, 0.5);
}

TEST(ComparisonTables, RowsAndLargestDeviationPerRange) {
    ValidationReport r;
    // Two points share a range with opposite signs, so the summary must compare sizes: -0.05
    // outweighs 0.02 and appears as 0.0500, unsigned. The continuous point gets a summary row of
    // its own.
    r.points.push_back(point(Regime::discontinuous, 0.02));
    r.points.push_back(point(Regime::discontinuous, -0.05));
    r.points.push_back(point(Regime::continuous, 0.3));
    r.boundaries.push_back(boundary(0.01));
    const std::string md = markdownTables(r);
    // 0.02 percent of 200 V is 0.04 V: the row gives the difference in volts first, then in
    // percent.
    EXPECT_NE(md.find("| bridge | 30 | 200.000 | 100.0000 | disc. / disc. | 200.0400 | 200.0000 "
                      "| +0.0400 | +0.0200 |"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("| bridge | 30 | discontinuous | 0.0500 |"), std::string::npos) << md;
    EXPECT_NE(md.find("| bridge | 30 | continuous | 0.3000 |"), std::string::npos) << md;
    EXPECT_NE(md.find("| bridge | 30 | 10.0000 | 10.0010 ± 0.0000 | +0.0100 |"), std::string::npos)
        << md;
    const std::string csv = pointsCsv(r);
    // A heading and three points; the boundary goes to a table of its own.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
    EXPECT_NE(csv.find("bridge,30,200.000000,100.000000,discontinuous,discontinuous,yes,"
                       "200.040000,200.000000,0.040000,0.020000,190.000000,190.000000,0.000000,"
                       "0.000000,"),
              std::string::npos)
        << csv;
    EXPECT_NE(boundariesCsv(r).find("bridge,30,10.000000,10.001000,0.000000,0.010000,"),
              std::string::npos);
}

} // namespace
