/*
 * Tests the search that halves the interval from work.lmin to work.lmax until the trial current ic
 * lies within work.Imine of a target. bisectForCurrent narrows the interval in place and leaves e1
 * and ic for the next call, so bracket() has to restore the interval before a new target. An
 * optional TrialCache counts the trials and must not alter a result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/conduction.h"
#include "engine/energy_bisection.h"
#include "engine/factors.h"
#include "engine/parameter_set.h"

using namespace tolv::engine;

namespace {

// The bridge defaults at 30 degrees with the full bracket.
class EnergyBisection : public ::testing::Test {
protected:
    State s;
    void SetUp() override {
        SetDefaultValues(s);
        // phaseAngles takes the factors, so they are computed first.
        CalculateFactors(s);
        const PhaseAngles ph = phaseAngles(s.params, s.factors, 30);
        s.work.B = ph.B, s.work.B1 = ph.B1;
        s.work.Imine = 0.005;
        bracket(0);
    }
    void bracket(double lmin) {
        s.work.lmin = lmin;
        s.work.lmax = fullConduction(s.params);
    }
};

} // namespace

TEST_F(EnergyBisection, FindsAReachableCurrentWithTheSharedRelation) {
    double e1 = 0, ic = 0;
    ASSERT_TRUE(bisectForCurrent(s, 5, e1, ic));
    EXPECT_LE(std::fabs(ic - 5), 0.005);
    // The trial is the conduction relation at the last angle, to the last bit.
    EXPECT_EQ(e1, backEmf(s.factors, s.work.B1, s.work.l));
    EXPECT_EQ(ic, meanCurrent(s.factors, s.work.B, s.work.l, e1));
}

TEST_F(EnergyBisection, StartValueWithinToleranceMakesNoStep) {
    // The start values are markers: ic is 0.004 off the target, inside the tolerance of 0.005, so
    // nothing may be overwritten.
    s.work.l = -1;
    double e1 = 123, ic = 5.004;
    ASSERT_TRUE(bisectForCurrent(s, 5, e1, ic));
    EXPECT_EQ(s.work.l, -1);
    EXPECT_EQ(e1, 123);
    EXPECT_EQ(ic, 5.004);
}

TEST_F(EnergyBisection, UnreachableTargetEndsAfterTheLastHalving) {
    TrialCache cache;
    double e1 = 0, ic = 0;
    EXPECT_FALSE(bisectForCurrent(s, 1e6, e1, ic, &cache));
    EXPECT_EQ(cache.trials(), kMaxHalvings);
    EXPECT_EQ(s.work.lmax, fullConduction(s.params)); // every trial was below the target
}

TEST_F(EnergyBisection, TrialThatIsNotANumberEndsIt) {
    // A difference that is not a number never compares as within the tolerance, so without a check
    // of its own the search would use up its halvings.
    s.factors.Vp = std::numeric_limits<double>::quiet_NaN();
    TrialCache cache;
    double e1 = 0, ic = 0;
    EXPECT_FALSE(bisectForCurrent(s, 5, e1, ic, &cache));
    EXPECT_EQ(cache.trials(), 1);
}

TEST_F(EnergyBisection, TakenOverTrialsChangeNothing) {
    // The passes of a minimum-current search, with and without the cache.
    State plain = s;
    TrialCache cache;
    double e1 = 0, ic = 0, plainE1 = 0, plainIc = 0;
    // e1 and ic carry over between passes: if one ends at 9.796 for target 9.8, the next target,
    // 9.795, is already met and needs no step. Both runs must do this alike, hence the exact
    // comparisons.
    for (double target = 9.8; target > 0.01; target -= 0.005) {
        bracket(0);
        plain.work.lmin = 0, plain.work.lmax = fullConduction(plain.params);
        ASSERT_TRUE(bisectForCurrent(s, target, e1, ic, &cache));
        ASSERT_TRUE(bisectForCurrent(plain, target, plainE1, plainIc));
        ASSERT_EQ(e1, plainE1) << target;
        ASSERT_EQ(ic, plainIc) << target;
        ASSERT_EQ(s.work.l, plain.work.l) << target;
        ASSERT_EQ(s.work.lmin, plain.work.lmin) << target;
        ASSERT_EQ(s.work.lmax, plain.work.lmax) << target;
    }
}
