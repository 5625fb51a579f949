#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/control_system.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::text::cp866ToUtf8;

namespace {

void expectRel(double actual, double expected, double rel, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << what;
}

// The default parameter set in a circuit, with one or more given values.
class ExternalRun : public ::testing::Test {
protected:
    State s;

    void SetUp() override { SetDefaultValues(s); }

    void useCircuit(std::uint8_t circuit) {
        s.params.TypeCirCuit = circuit;
        setCircuitConstants(s.params);
        CalculateFactors(s);
    }

    ExternalOutcome runAngles(std::initializer_list<double> angles, int points = 25) {
        s.run.WhatGiven = kGivenAngles;
        s.run.HowValues = static_cast<std::uint8_t>(angles.size());
        s.run.HowPoints = static_cast<std::uint8_t>(points);
        int k = 19;
        for (double a : angles) s.run.zna[k++] = a;
        writeExternalTableFrame(s.table);
        ExternalOutcome last = ExternalOutcome::ok;
        for (int c = 1; c <= s.run.HowValues; ++c) {
            last = computeExternalCurve(s, c);
            if (last != ExternalOutcome::ok) break;
        }
        return last;
    }
};

} // namespace

TEST_F(ExternalRun, BridgeAtThirtyDegrees) {
    ASSERT_EQ(runAngles({30}), ExternalOutcome::ok);
    const auto& r = s.results;
    expectRel(s.work.Egr, 240.67, 5e-5, "Egr");
    expectRel(s.work.Igr, 9.8492, 5e-5, "Igr");
    EXPECT_EQ(s.work.Imint, 0.01); // 30 is not below 180/6: no search
    EXPECT_EQ(r.a_[1], 30);
    EXPECT_NEAR(r.Ca_[1], std::sqrt(3.0) / 2, 1e-15);
    ASSERT_EQ(r.tmax[1], 50);
    EXPECT_NEAR(r.It_[1][1], 0.01, 0.005);
    // The discontinuous points rise towards the boundary current.
    for (int j = 2; j <= 25; ++j) EXPECT_GT(r.It_[1][j], r.It_[1][j - 1]) << j;
    EXPECT_NEAR(r.It_[1][25], 9.8492, 0.005);
    expectRel(r.It_[1][26], s.work.Igr, 1e-12, "first continuous point");
    expectRel(r.Udv[1][26], 238.75, 5e-5, "Udv at the boundary");
    expectRel(r.It_[1][50], 1480, 1e-9, "last current");
    expectRel(r.Upr[1][50], 209.72, 5e-5, "Upr");
    expectRel(r.Udv[1][50], 202.77, 5e-5, "Udv");
    expectRel(r.Uogr[50], -272.81, 5e-5, "Uogr");
    expectRel(r.am_[1][50], 147.46, 5e-5, "am_");
    // At Im the largest angle is am.
    EXPECT_NEAR(r.am_[1][50], s.factors.am, 1e-9);
    EXPECT_EQ(s.table.CountCharacterStrings, 50);
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[0]),
              "Внешние и ограничительная характеристики при A= 30.000град");
}

TEST_F(ExternalRun, RowsByteForByte) {
    ASSERT_EQ(runAngles({30}), ExternalOutcome::ok);
    // Row 50: 1480 A, 209.72 V, 202.77 V, -272.81 V, 147.46 degrees, fractions cut.
    const auto& r = s.results;
    EXPECT_EQ(s.table.StringsCharacter[50], externalRow(r, 1, 50, 50));
    // Fractions are cut at the column edge; 1479.999999999999 A rounds to 1480
    // at ten decimals and so has no point.
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[50]),
              "│50 │1480    │  209.722   │  202.766  │ -272.809  │    147.455    │");
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[26]),
              "│26 │   9.849│  238.794   │  238.748  │ -270.801  │    164.819    │");
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[1]),
              "│ 1 │   0.013│  287.421   │  287.421  │ -270.788  │    164.999    │");
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(s.table.StringsCharacter[n].size(), 67u) << n;
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[-3]),
              "│ № │  Ток,A │ U преобр.,В│ U двиг.,В │ U огран.,В│Макс.угол,град.│");
}
