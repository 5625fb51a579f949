/*
 * Checks the factors that CalculateFactors derives from a parameter set against values of about
 * five significant digits, for the bridge and the zero circuit. The later tests change parameters
 * in a finished state and must call CalculateFactors again, since the factors do not follow the
 * parameters by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/default_state.h"
#include "engine/factors.h"
#include "engine/parameter_set.h"

using namespace tolv::engine;

namespace {

// Relative agreement to five significant digits.
void expectFive(double actual, double expected, const char* name) {
    // The tolerance scales with the expected value: 1480 may be off by 0.074, 0.0013654 by about
    // 7e-8. An expected 0 would leave no tolerance at all.
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 5e-5) << name;
}

State defaults(CircuitType circuit) {
    State s = tolv::fixtures::defaultState(circuit);
    CalculateFactors(s);
    return s;
}

} // namespace

TEST(Factors, BridgeCircuitDefaults) {
    const Factors f = defaults(tcMost).factors;
    const std::pair<double, double> cases[] = {
        {f.r1, 0.01292},   {f.r2, 0.00822},   {f.rs, 0.02282}, {f.c1, 0.024475}, {f.c2, 0.019775},
        {f.c3, 0.0013654}, {f.U2, 2},         {f.Ud, 278.27},  {f.U3, -268.79},  {f.Umax, 261.78},
        {f.Im, 1480},      {f.Cam, -0.84297}, {f.am, 147.46},  {f.E2, 118.92},   {f.xp, 0.72257},
        {f.x1, 0.74677},   {f.x4, 0.56863},   {f.xs, 1.3154},  {f.Qe, 0.017348}, {f.E, 291.29},
        {f.r3, 0.0146},    {f.Vp, 12189},     {f.Vp1, 5.0527}};
    for (const auto& [actual, expected] : cases) expectFive(actual, expected, "bridge factor");
    // Held to 1e-6, tighter than the roughly 7.8e-5 the relative check would allow for this value.
    EXPECT_NEAR(f.Q, 1.5534497, 1e-6);
    EXPECT_EQ(f.Iyg, 0.01);
    EXPECT_EQ(f.Imin, 0.5);
    EXPECT_EQ(f.f, 50);
}

TEST(Factors, ZeroCircuitDefaults) {
    const Factors f = defaults(tcNul).factors;
    const std::pair<double, double> cases[] = {
        {f.r1, 0.00881},   {f.r2, 0.00411}, {f.rs, 0.01871}, {f.c1, 0.014587}, {f.c2, 0.0098873},
        {f.c3, 0.0079162}, {f.U2, 1},       {f.Ud, 139.14},  {f.U3, -134.39},  {f.Umax, 129.50},
        {f.Cam, -0.84297}, {f.am, 147.46},  {f.x1, 0.73467}, {f.xs, 1.3033},   {f.Qe, 0.014356},
        {f.Q, 1.5564},     {f.E, 168.18},   {f.Vp, 4291.7},  {f.Vp1, 2.4141}};
    for (const auto& [actual, expected] : cases) expectFive(actual, expected, "zero factor");
}

TEST(Factors, MaximumAngleClampsOutsideTheCosineRange) {
    State s = defaults(tcMost);
    s.params.K2 = 99; // a huge overload current: Cam beyond 1
    CalculateFactors(s);
    EXPECT_GE(s.factors.Cam, 1);
    EXPECT_EQ(s.factors.am, 0);
    s.params.K2 = 2.5;
    // Without D2 the voltage U3 is the full negative of Ud; the bridge defaults give -268.79
    // against 278.27.
    s.params.D2 = 0;
    CalculateFactors(s);
    EXPECT_NEAR(s.factors.U3, -s.factors.Ud, 1e-12);
}

TEST(Factors, NoReactanceAndNoTurnOffAngleGiveTheWidestAngle) {
    State s = defaults(tcMost);
    s.params.Xa = 0;
    s.params.D2 = 0;
    CalculateFactors(s);
    // Compared exactly: Cam must land on -1 itself and am on 180, with no rounding left over.
    EXPECT_EQ(s.factors.Cam, -1);
    EXPECT_EQ(s.factors.am, 180);
}
