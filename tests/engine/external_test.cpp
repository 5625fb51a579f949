#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "default_state_test.h"
#include "engine/conduction_at_angle.h"
#include "engine/control_system.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "expect_rel.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::fixtures::expectRel;
using tolv::text::cp866ToUtf8;

namespace {

// The default parameter set in a circuit, with one or more given values.
class ExternalRun : public tolv::fixtures::DefaultStateTest {
protected:
    void useCircuit(CircuitType circuit) {
        DefaultStateTest::useCircuit(circuit);
        CalculateFactors(s);
    }

    Outcome runAngles(std::initializer_list<double> angles, int points = 25) {
        s.run.WhatGiven = kGivenAngles;
        s.run.HowValues = static_cast<std::uint8_t>(angles.size());
        s.run.HowPoints = static_cast<std::uint8_t>(points);
        int k = 19;
        for (double a : angles) s.run.zna[k++] = a;
        writeExternalTableFrame(s.table);
        Outcome last = Outcome::ok;
        for (int c = 1; c <= s.run.HowValues; ++c) {
            last = computeExternalCurve(s, c);
            if (last != Outcome::ok) break;
        }
        return last;
    }
};

} // namespace

TEST_F(ExternalRun, BridgeAtThirtyDegrees) {
    ASSERT_EQ(runAngles({30}), Outcome::ok);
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
    ASSERT_EQ(runAngles({30}), Outcome::ok);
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

TEST_F(ExternalRun, GivenVoltageCaptionAndAngle) {
    s.run.WhatGiven = kGivenVoltages;
    s.run.HowValues = 1;
    s.run.HowPoints = 25;
    s.run.zna[19] = 100;
    givenVoltageAngles(s);
    writeExternalTableFrame(s.table);
    ASSERT_EQ(computeExternalCurve(s, 1), Outcome::ok);
    EXPECT_NEAR(s.results.a_[1], 65.253, 5e-4);
    EXPECT_NEAR(s.results.Ca_[1], 0.41862, 5e-6);
    EXPECT_EQ(s.work.Uz, 100);
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[0]),
              "Внешние и ограничительная характеристики при Uз =100.000 В ,A= 65.253 гр.");
    // At Ip the continuous-current motor voltage is the given one.
    EXPECT_NEAR(s.factors.Ud * s.results.Ca_[1] - s.factors.U2 - s.factors.c1 * s.params.Ip, 100,
                1e-9);
}

TEST_F(ExternalRun, ZeroCircuitSearchesTheSmallestCurrent) {
    useCircuit(tcNul);
    ASSERT_EQ(runAngles({30}), Outcome::ok);
    expectRel(s.work.Igr, 21.137, 5e-5, "Igr");
    EXPECT_NEAR(s.work.Imint, 5.06, 0.005);
    // The first point is the smallest current, reached by the search itself.
    EXPECT_NEAR(s.results.It_[1][1], s.work.Imint, 0.005);
    EXPECT_EQ(s.results.tmax[1], 50);
    expectRel(s.results.It_[1][50], 1480, 1e-9, "last current");
}

// A run reads the factors and keeps what it changes as it goes (the least
// current, where the count-down ended, each point's cosine) as its own values:
// after curves with and without a search the factors are still those the
// parameters give, bit for bit.
TEST_F(ExternalRun, CurvesLeaveTheFactorsAsDerived) {
    useCircuit(tcNul);
    ASSERT_EQ(runAngles({10, 30, 70}), Outcome::ok);
    const Factors derived = derivedFactors(s.params);
    EXPECT_EQ(std::memcmp(&s.factors, &derived, sizeof derived), 0);
    EXPECT_EQ(s.work.Iyg, kExternalLeastCurrent);
    // The curve at 70 degrees (above 180/m) makes no search and leaves the Imin
    // where the search of the curve at 30 degrees ended.
    const double afterSearch = s.work.Imin;
    EXPECT_NE(afterSearch, derived.Imin);
    ASSERT_EQ(runAngles({10, 30}), Outcome::ok);
    EXPECT_EQ(s.work.Imin, afterSearch);
}

// The zero circuit's curve at 30 degrees, rows written out here: worked out once,
// apart from this code, from the factors, the boundary current, the smallest-current
// search, the first point's halving and the number formatter. Row 1 is the smallest
// current the search reaches, row 2 the next target's point, row 26 the boundary current, row 50
// the overload current.
TEST_F(ExternalRun, ZeroCircuitRowsByteForByte) {
    useCircuit(tcNul);
    ASSERT_EQ(runAngles({30}), Outcome::ok);
    struct Row {
        int index;
        const char* text;
    } rows[] = {
        {1, "│ 1 │   5.064│  144.733   │  144.709  │ -135.434  │    164.907    │"},
        // The current the halving reached, 5.7305 A, not its target 5.7338 A.
        {2, "│ 2 │   5.73 │  143.311   │  143.284  │ -135.439  │    164.894    │"},
        {26, "│26 │  21.136│  119.285   │  119.186  │ -135.561  │    164.616    │"},
        {50, "│50 │1480    │  104.861   │   97.905  │ -147.11   │    147.455    │"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[r.index]), r.text) << r.index;
}

TEST_F(ExternalRun, TinyBoundaryCurrentGivesOnlyContinuousPoints) {
    // At 0.001 degrees the bridge's boundary current is below 0.01 A.
    ASSERT_EQ(runAngles({0}, 10), Outcome::ok);
    EXPECT_EQ(s.results.a_[1], 0.001);
    EXPECT_EQ(s.work.Igr, 0);
    ASSERT_EQ(s.results.tmax[1], 10);
    EXPECT_EQ(s.results.It_[1][1], 0);
    // The step was taken from the boundary current before it was set to 0, so
    // the curve ends that much below Im.
    EXPECT_LT(s.results.It_[1][10], 1480);
    EXPECT_NEAR(s.results.It_[1][10], 1480, 0.01);
}

TEST_F(ExternalRun, BoundaryAboveOverloadGivesOnlyDiscontinuousPoints) {
    s.params.Ip = 1; // Im = 1.5 A, below the boundary current of 9.85 A
    CalculateFactors(s);
    ASSERT_EQ(runAngles({30}, 6), Outcome::ok);
    EXPECT_GT(s.work.Igr, s.factors.Im);
    ASSERT_EQ(s.results.tmax[1], 6);
    EXPECT_NEAR(s.results.It_[1][6], s.factors.Im, 0.005);
    EXPECT_NEAR(s.results.am_[1][6], s.factors.am, 0.01);
}

TEST_F(ExternalRun, LargestAngleDependsOnlyOnTheCurrent) {
    ASSERT_EQ(runAngles({60, 30}), Outcome::ok);
    const auto& r = s.results;
    ASSERT_EQ(r.tmax[1], 50);
    // Both curves end at Im, where the largest angle is am.
    EXPECT_NEAR(r.It_[1][50], r.It_[2][50], 1e-9);
    EXPECT_NEAR(r.am_[1][50], r.am_[2][50], 1e-9);
    EXPECT_NEAR(r.am_[2][50], s.factors.am, 1e-9);
    // And it falls as the current rises.
    for (int j = 27; j <= 50; ++j) EXPECT_LT(r.am_[1][j], r.am_[1][j - 1]) << j;
    // Uogr belongs to the curve computed last.
    EXPECT_DOUBLE_EQ(r.Uogr[1], s.factors.U3 - s.factors.U2 - s.factors.c3 * r.It_[2][1]);
}

TEST_F(ExternalRun, InvalidDataTable) {
    s.params.Ip = 0; // Im = 0: the converter cannot carry even the smallest current
    CalculateFactors(s);
    s.results.tmax[2] = 7;
    EXPECT_EQ(runAngles({30, 20}), Outcome::invalid);
    EXPECT_FALSE(s.work.CorrectData);
    EXPECT_EQ(s.table.CountCharacterStrings, 12);
    EXPECT_EQ(s.results.tmax[2], 7); // no further curve was computed
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[0]), "Неверные исходные данные !!!");
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[1]),
              "│         В данном режиме преобразователь не работает             │");
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[2]),
              "│                       Измените данные                           │");
    for (int k = 3; k <= 12; ++k)
        EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[k]), "│" + std::string(65, ' ') + "│");
}

TEST_F(ExternalRun, FactorsThatAreNotNumbersAreInvalidData) {
    // With no resistance anywhere the circuit's factors divide by zero.
    s.params.Ra = s.params.Rt = s.params.Rp = s.params.R4 = 0;
    CalculateFactors(s);
    EXPECT_EQ(runAngles({30}), Outcome::invalid);
    EXPECT_EQ(s.table.CountCharacterStrings, 12);
}

TEST_F(ExternalRun, CountDownThatStandsStillIsInvalidData) {
    // A resistance of 1e-15 ohm gives a boundary current of some 1e15 A, from
    // which 0.005 A takes nothing off: the count-down to the least current
    // would never end, made pass by pass or taken up at its deciding window.
    useCircuit(tcNul);
    s.params.Ra = s.params.Rt = s.params.Rp = 0, s.params.R4 = 1e-15;
    CalculateFactors(s);
    for (const SearchPasses passes : {SearchPasses::fromDecidingWindow, SearchPasses::everyOne}) {
        s.run.WhatGiven = kGivenAngles, s.run.HowValues = 1, s.run.zna[19] = 10;
        writeExternalTableFrame(s.table);
        EXPECT_EQ(computeExternalCurve(s, 1, passes), Outcome::invalid);
        EXPECT_EQ(s.work.Igr - 0.005, s.work.Igr);
        EXPECT_EQ(s.table.CountCharacterStrings, 12);
    }
}

TEST_F(ExternalRun, PointCountsPerRange) {
    for (int points : {4, 13, 25}) {
        ASSERT_EQ(runAngles({30}, points), Outcome::ok);
        EXPECT_EQ(s.results.tmax[1], 2 * points) << points;
        EXPECT_EQ(s.table.CountCharacterStrings, 2 * points);
        expectRel(s.results.It_[1][points + 1], s.work.Igr, 1e-12, "boundary repeated");
    }
}

TEST_F(ExternalRun, UnreachableTargetsEndAfterTheHalvingLimit) {
    // A current gain so steep that neighbouring doubles of the conduction angle
    // give currents far more than 0.005 A apart: the point bisections end at
    // the halving limit and keep their last values.
    s.factors.Vp = 1e22;
    ASSERT_EQ(runAngles({140}, 4), Outcome::ok);
    const auto& r = s.results;
    ASSERT_EQ(r.tmax[1], 4); // the boundary current lies far above Im
    int missed = 0;
    for (int j = 1; j <= 4; ++j) {
        missed += std::fabs(r.It_[1][j] - (s.work.Imint + (j - 1) * s.work.vIpr)) > 0.005;
        for (double v : {r.It_[1][j], r.Upr[1][j], r.Udv[1][j], r.am_[1][j]})
            EXPECT_TRUE(std::isfinite(v)) << j;
    }
    EXPECT_GT(missed, 0);
}

TEST(ConductionAtAngle, SameBitsAsTheRelation) {
    State s;
    SetDefaultValues(s);
    for (double alpha : {0.001, 30.0, 95.5, 150.0}) {
        const PhaseAngles ph = phaseAngles(s.params, s.factors, alpha);
        const ConductionAtAngle relation(s.factors, ph);
        for (double l = 1e-9; l < fullConduction(s.params); l = l * 1.7 + 1e-4) {
            const double e1 = backEmf(s.factors, ph.B1, l);
            EXPECT_EQ(relation.at(l).E1, e1) << alpha << " " << l;
            EXPECT_EQ(relation.at(l).I, meanCurrent(s.factors, ph.B, l, e1)) << alpha << " " << l;
        }
    }
}
