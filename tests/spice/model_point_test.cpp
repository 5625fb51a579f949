// The engine's values at a given current are those of its own external
// characteristic run, and the regimes meet at its boundary current.
#include <gtest/gtest.h>

#include <cmath>

#include "common/default_state.h"
#include "engine/external.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "spice/model_point.h"

namespace {

using namespace tolv;

struct Case {
    engine::CircuitType circuit;
    double alpha;
};

class ModelAtCurrent : public ::testing::TestWithParam<Case> {};

TEST_P(ModelAtCurrent, ReproducesTheExternalCharacteristic) {
    const Case& c = GetParam();
    engine::State s = fixtures::defaultState(c.circuit);
    engine::CalculateFactors(s);
    s.run.WhatGiven = engine::kGivenAngles;
    s.run.HowValues = 1;
    s.run.zna[19] = c.alpha;
    ASSERT_EQ(engine::computeExternalCurve(s, 1), engine::Outcome::ok);
    EXPECT_NEAR(spice::modelBoundaryCurrent(s.params, s.factors, c.alpha), s.work.Igr, 1e-9);
    const auto& r = s.results;
    int discontinuous = 0, continuous = 0;
    for (int j = 1; j <= r.tmax[1]; ++j) {
        const double I = r.It_[1][j];
        auto m = spice::modelAtCurrent(s.params, s.factors, c.alpha, I);
        if (!m) {
            // Only the run's first point may lie at the smallest current.
            EXPECT_EQ(j, 1);
            continue;
        }
        // The run's points keep the current of their last bisection step,
        // so the values at that current are the run's to rounding.
        EXPECT_NEAR(m->converterVoltage, r.Upr[1][j], 1e-6 * std::abs(r.Upr[1][j])) << j;
        EXPECT_NEAR(m->motorVoltage, r.Udv[1][j], 1e-6 * std::abs(r.Udv[1][j])) << j;
        EXPECT_NEAR(m->backEmf, m->motorVoltage - s.params.R4 * I, 1e-9);
        (m->regime == spice::Regime::discontinuous ? discontinuous : continuous)++;
    }
    EXPECT_GT(discontinuous, 10);
    EXPECT_GT(continuous, 10);
}

INSTANTIATE_TEST_SUITE_P(Circuits, ModelAtCurrent,
                         ::testing::Values(Case{engine::tcMost, 30}, Case{engine::tcMost, 60},
                                           Case{engine::tcNul, 30}, Case{engine::tcNul, 60}));

TEST(ModelAtCurrentLimits, NothingBelowTheSmallestCurrent) {
    // Below 60 degrees the zero circuit has a smallest current: the one whose
    // back-EMF the supply just reaches when the valve fires.
    engine::State s = fixtures::defaultState(engine::tcNul);
    engine::CalculateFactors(s);
    s.run.WhatGiven = engine::kGivenAngles;
    s.run.HowValues = 1;
    s.run.zna[19] = 30;
    ASSERT_EQ(engine::computeExternalCurve(s, 1), engine::Outcome::ok);
    const double imin = spice::modelSmallestCurrent(s.params, s.factors, 30);
    // The run's own search counts down in steps of 5 mA, each bisection
    // stopping within 5 mA of its target.
    EXPECT_NEAR(imin, s.work.Imint, 0.011);
    ASSERT_GT(imin, 1);
    EXPECT_FALSE(spice::modelAtCurrent(s.params, s.factors, 30, 0.99 * imin));
    auto above = spice::modelAtCurrent(s.params, s.factors, 30, 1.0001 * imin);
    ASSERT_TRUE(above);
    const double supplyAtFiring = s.factors.E * std::sin(60 * M_PI / 180);
    EXPECT_LE(above->backEmf + s.factors.U2, supplyAtFiring);
    EXPECT_NEAR(above->backEmf + s.factors.U2, supplyAtFiring, 0.01);
    EXPECT_DOUBLE_EQ(spice::modelSmallestCurrent(s.params, s.factors, 60), 0);
}

} // namespace
