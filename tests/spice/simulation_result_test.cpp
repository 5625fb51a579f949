// Reading the simulator's printed values, and the settling check.
#include <gtest/gtest.h>

#include <string>

#include "spice/simulation_result.h"

namespace {

using namespace tolv::spice;

// The tail of a batch run as the simulator prints it: a measurement's own
// line, then the `print` lines the netlist asks for.
const char* const kGoodOutput = R"(Note: No compatibility mode selected!
Circuit: * Converter, three-phase bridge, control angle 30 deg, back-EMF 250 V
tolv_i = 5.963741306802184e+00
tolv_upr = 2.500870671859011e+02
tolv_udv = 2.500590377532039e+02
tolv_i_prev = 5.963740534279802e+00
tolv_upr_prev = 2.500870672173920e+02
tolv_udv_prev = 2.500590377869161e+02
tolv_imin           =  -1.040537e-01 at=  2.366269e+00
tolv_imin = -1.04053700000000e-01
Total analysis time (seconds) = 8.1
)";

TEST(SimulatorOutput, ReadsEveryPrintedMean) {
    auto r = parseSimulatorOutput(kGoodOutput);
    ASSERT_TRUE(r) << r.why();
    EXPECT_DOUBLE_EQ(r->last.current, 5.963741306802184);
    EXPECT_DOUBLE_EQ(r->last.converterVoltage, 250.0870671859011);
    EXPECT_DOUBLE_EQ(r->last.motorVoltage, 250.0590377532039);
    EXPECT_DOUBLE_EQ(r->previous.current, 5.963740534279802);
    EXPECT_DOUBLE_EQ(r->previous.converterVoltage, 250.0870672173920);
    EXPECT_DOUBLE_EQ(r->previous.motorVoltage, 250.0590377869161);
    // The smallest current is printed twice, by the measurement with its "at=" part and by the
    // print line. Both hold the same number.
    EXPECT_DOUBLE_EQ(r->smallestCurrent, -0.1040537);
    // The currents of the two windows differ by about 7.7e-07 in 5.96, a relative 1.3e-07, far
    // inside the limit of 2e-04.
    EXPECT_TRUE(settled(*r));
}

TEST(SimulatorOutput, ReadsTheLineCurrentWherePrinted) {
    auto bare = parseSimulatorOutput(kGoodOutput);
    ASSERT_TRUE(bare) << bare.why();
    // The line current and the overlap are optional: without their lines the result still stands
    // and the fields stay empty, whereas a missing mean refuses the whole output.
    EXPECT_FALSE(bare->line);
    EXPECT_FALSE(bare->overlapDeg);
    // The name tolv_il_int begins with tolv_il, so names must be matched whole. The integral over
    // 0.02 s is -1.03197e-08 and the mean is that divided by 0.02, about -5.16e-07; taking the
    // wrong line would give a mean fifty times too small.
    auto r = parseSimulatorOutput(std::string(kGoodOutput) +
                                  "tolv_il_int         =  -1.03197e-08 from=  2.36 to=  2.38\n"
                                  "tolv_il = -5.159855e-07\ntolv_ilsq = 1.445229e+06\n"
                                  "tolv_ilsin = 6.645105e+02\ntolv_ilcos = -4.1e+02\n"
                                  "tolv_gamma = 1.2126e+01\n");
    ASSERT_TRUE(r) << r.why();
    ASSERT_TRUE(r->line);
    EXPECT_DOUBLE_EQ(r->line->mean, -5.159855e-07);
    EXPECT_DOUBLE_EQ(r->line->meanSquare, 1.445229e+06);
    EXPECT_DOUBLE_EQ(r->line->sine, 664.5105);
    EXPECT_DOUBLE_EQ(r->line->cosine, -410);
    EXPECT_DOUBLE_EQ(r->overlapDeg.value_or(0), 12.126);
    // In discontinuous current the end of the overlap is not found: the
    // measurement's complaint leaves the rest standing, any other does not.
    auto noOverlap = parseSimulatorOutput(
        std::string("Error: measure  tolv_tcomm  when(WHEN) : out of interval\n") + kGoodOutput);
    ASSERT_TRUE(noOverlap) << noOverlap.why();
    EXPECT_FALSE(noOverlap->overlapDeg);
    // The means are all present here, yet the error line after them still refuses the run.
    EXPECT_FALSE(parseSimulatorOutput(std::string(kGoodOutput) + "Error: no such vector\n"));
}

TEST(SimulatorOutput, RefusesAStoppedOrIncompleteRun) {
    // The first case has a full set of means after the message, and the third a good tolv_udv
    // before the nan: neither may be rescued by the good values. The reason names what is lacking;
    // with empty output that is the first mean, tolv_i.
    struct Case {
        std::string text, reason;
    } cases[] = {
        {std::string("doAnalyses: TRAN:  Timestep too small; time = 0.31\n") + kGoodOutput,
         "Timestep too small"},
        {"tolv_i = 5\ntolv_upr = 250\n", "tolv_udv"},
        {std::string(kGoodOutput) + "tolv_udv = nan\n", "tolv_udv"},
        {"", "tolv_i"},
    };
    for (const Case& c : cases) {
        const auto r = parseSimulatorOutput(c.text);
        EXPECT_FALSE(r);
        EXPECT_NE(r.why().find(c.reason), std::string::npos) << r.why();
    }
}

TEST(SimulatorOutput, SettledOnlyWhenBothWindowsAgree) {
    // Means are listed as current, converter voltage, motor voltage. Each case below changes one
    // of them against equal windows, so a wrong verdict points to one limit.
    SimulationResult base;
    base.last = {100, 200, 190};
    base.previous = base.last;
    struct Case {
        Means previous;
        bool settled;
    } cases[] = {
        {{100.01, 200, 190}, true},  // current within 2e-4
        {{100.05, 200, 190}, false}, // current still moving
        {{100, 200.003, 190}, true}, // voltage within 2e-5
        {{100, 200.01, 190}, false}, // converter voltage still moving
        {{100, 200, 190.01}, false}, // motor voltage still moving
    };
    // The limits are relative. For the current, 100.01 is off by 1e-04 and passes, 100.05 by 5e-04
    // and fails. For the voltages, 200.003 is off by 1.5e-05 and passes, while 200.01 and 190.01
    // are off by about 5e-05 and fail.
    for (const Case& c : cases) {
        SimulationResult r = base;
        r.previous = c.previous;
        EXPECT_EQ(settled(r), c.settled) << c.previous.current << " " << c.previous.converterVoltage
                                         << " " << c.previous.motorVoltage;
    }
}

} // namespace
