// The netlist carries the parameter set into the circuit: supply, valves in
// firing order, load, and a transient long enough for the DC loop.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/default_state.h"
#include "engine/factors.h"
#include "spice/netlist.h"

namespace {

using namespace tolv;

struct Pulse {
    std::string valve;
    // In seconds, as the netlist writes them; the tests turn them into degrees by dividing by the
    // period.
    double delay, width, period;
};

std::vector<Pulse> gatePulses(const std::string& netlist) {
    std::vector<Pulse> out;
    // SPICE orders the PULSE fields as low, high, delay, rise, fall, width, period. Rise and fall
    // are matched but not captured, so the four groups are valve, delay, width and period.
    std::regex re(R"(^Vg(\w+) g\w+ 0 PULSE\(0 1 (\S+) \S+ \S+ (\S+) (\S+)\)$)");
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // The whole line must match, so a gate source written in another layout is left out and
        // shows up as a wrong count. std::stod ignores text after a number, so the netlist has to
        // write plain seconds: "1m" would be read as 1.
        if (std::regex_match(line, m, re))
            out.push_back({m[1], std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return out;
}

// The value of the two-node element `name` (its fourth field).
double elementValue(const std::string& netlist, const std::string& name) {
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string first, a, b, value;
        fields >> first >> a >> b >> value;
        // The name is compared whole, so "Ra" does not find an element whose name merely begins
        // with it.
        if (first == name) return std::stod(value);
    }
    // The failure is recorded without leaving the test, and the NAN returned makes the caller's
    // comparison fail too.
    ADD_FAILURE() << "no element " << name;
    return NAN;
}

engine::State stateOf(engine::CircuitType circuit) {
    engine::State s = fixtures::defaultState(circuit);
    // The factors are derived from the parameters, and the timing and netlist functions read them,
    // so they are calculated before the state is handed out.
    engine::CalculateFactors(s);
    return s;
}

struct FiringCase {
    engine::CircuitType circuit;
    double alpha;
    std::vector<std::string> order; // valves by rising firing instant
    double firstDeg;                // the earliest firing instant within a period
};

class FiringOrder : public ::testing::TestWithParam<FiringCase> {};

TEST_P(FiringOrder, ValvesFireEvenlyAtTheAngleAfterTheirNaturalPoints) {
    const FiringCase& c = GetParam();
    engine::State s = stateOf(c.circuit);
    const spice::Timing t = spice::settlingTiming(s.factors);
    const std::string text = spice::writeNetlist(s.params, s.factors, {c.alpha, 200}, t);
    auto pulses = gatePulses(text);
    // Stops the test on a wrong count, because the loop below uses the index of a pulse to look
    // into order.
    ASSERT_EQ(pulses.size(), c.order.size());
    // The netlist may list the valves in any order; sorting by delay puts them in firing order.
    std::sort(pulses.begin(), pulses.end(),
              [](const Pulse& a, const Pulse& b) { return a.delay < b.delay; });
    const double step = 360.0 / c.order.size();
    for (size_t i = 0; i < pulses.size(); ++i) {
        EXPECT_EQ(pulses[i].valve, c.order[i]);
        // Three valves fire 120 degrees apart, six fire 60 apart. For the zero circuit at 30
        // degrees the instants are 60, 180 and 300.
        EXPECT_NEAR(pulses[i].delay / t.period * 360, c.firstDeg + i * step, 1e-6);
        EXPECT_DOUBLE_EQ(pulses[i].period, t.period);
        // Wide enough to outlast conduction and overlap, narrow enough not to
        // reach the opposite valve of the phase.
        const double width = pulses[i].width / t.period * 360;
        EXPECT_GT(width, 120 + spice::overlapDeg(s.params, c.alpha, s.factors.Im));
        EXPECT_LT(width, 180);
    }
}

// Phase a of the zero circuit has its natural point at 30 degrees, so an angle of 30 fires it at
// 60. In the bridge bn has its natural point at 330: an angle of 30 brings it to 360, which wraps
// to 0 and puts it first, and an angle of 60 brings it to 30.
INSTANTIATE_TEST_SUITE_P(
    Circuits, FiringOrder,
    ::testing::Values(FiringCase{engine::tcNul, 30, {"a", "b", "c"}, 60},
                      FiringCase{engine::tcNul, 60, {"a", "b", "c"}, 90},
                      FiringCase{engine::tcMost, 30, {"bn", "ap", "cn", "bp", "an", "cp"}, 0},
                      FiringCase{engine::tcMost, 60, {"bn", "ap", "cn", "bp", "an", "cp"}, 30}));

TEST(Netlist, SupplyAndLoadCarryTheParameterSet) {
    engine::State s = stateOf(engine::tcMost);
    const std::string text =
        spice::writeNetlist(s.params, s.factors, {30, 238.5}, spice::settlingTiming(s.factors));
    // The effective phase voltage of the secondary; the sine sources take its amplitude, sqrt(2)
    // times as much.
    const double E2 = s.params.U1 / s.params.Ktr;
    EXPECT_NE(text.find("Va sa 0 SIN(0 168.176747958 50 0 0 0)"), std::string::npos)
        << "amplitude sqrt(2)*E2 = " << std::sqrt(2.0) * E2;
    EXPECT_NE(text.find("SIN(0 168.176747958 50 0 0 -120)"), std::string::npos);
    EXPECT_NE(text.find("SIN(0 168.176747958 50 0 0 120)"), std::string::npos);
    // The parameter is a reactance at 50 Hz, while the netlist needs an inductance, hence the
    // division by 2 pi 50.
    EXPECT_NEAR(elementValue(text, "Lsb"), s.params.Xa / (2 * M_PI * 50), 1e-15);
    EXPECT_DOUBLE_EQ(elementValue(text, "Rsc"), s.params.Ra);
    EXPECT_DOUBLE_EQ(elementValue(text, "Lp"), s.params.Lp);
    EXPECT_DOUBLE_EQ(elementValue(text, "Rp"), s.params.Rp);
    EXPECT_DOUBLE_EQ(elementValue(text, "La"), s.params.L4);
    EXPECT_DOUBLE_EQ(elementValue(text, "Ra"), s.params.R4);
    // The line end in the search text makes sure 238.5 is the complete value.
    EXPECT_NE(text.find("Vemf le nn DC 238.5\n"), std::string::npos);
    // Threshold and slope resistance of one valve in its knee.
    EXPECT_NE(text.find("Bvap pa p I = V(gap) * 9.52380952381 * knee((V(pa,p) - 1) / 0.002)"),
              std::string::npos);
}

TEST(Netlist, ZeroCircuitReturnsToTheStarPoint) {
    engine::State s = stateOf(engine::tcNul);
    const std::string text =
        spice::writeNetlist(s.params, s.factors, {30, 100}, spice::settlingTiming(s.factors));
    EXPECT_NE(text.find("Vemf le 0 DC 100\n"), std::string::npos);
    // In the bridge the load returns to node nn. Here that node must not occur at all, as the load
    // closes to node 0.
    EXPECT_EQ(text.find(" nn "), std::string::npos);
    EXPECT_NE(text.find("I = V(p,0) * V(wlast)"), std::string::npos);
}

TEST(Netlist, TransientLastsADozenTimeConstantsBeforeTheWindows) {
    for (engine::CircuitType circuit : {engine::tcNul, engine::tcMost}) {
        engine::State s = stateOf(circuit);
        // Total inductance of the DC loop over its resistance, worked out from the parameters to
        // check loopTimeConstant independently.
        const double tau =
            (s.params.n * s.params.Xa / (2 * M_PI * 50) + s.params.Lp + s.params.L4) / s.factors.rs;
        EXPECT_NEAR(spice::loopTimeConstant(s.factors), tau, 1e-12);
        const spice::Timing t = spice::settlingTiming(s.factors);
        EXPECT_GE(t.previousWindowStart(), 12 * tau);
        // Together with the line above, this puts the start of the first window less than one
        // period past twelve time constants, so the run settles without being longer than it has
        // to be.
        EXPECT_LT(t.previousWindowStart(), 12 * tau + t.period);
        // The last window ends exactly where the transient does.
        EXPECT_NEAR(t.stop() - t.lastWindowStart(), t.windowPeriods * t.period, 1e-12);
    }
}

TEST(Netlist, OverlapFollowsTheCommutationOfTwoPhases) {
    engine::State s = stateOf(engine::tcMost);
    // cos 30 - cos(30 + g) = 2 Xa I / (sqrt 6 E2) at the overload current.
    const double g = spice::overlapDeg(s.params, 30, 1480);
    const double E2 = s.params.U1 / s.params.Ktr;
    // The angle is put back into the commutation equation, so the check does not repeat the way
    // overlapDeg solves it.
    EXPECT_NEAR(std::cos(M_PI / 6) - std::cos((30 + g) * M_PI / 180),
                2 * s.params.Xa * 1480 / (std::sqrt(6.0) * E2), 1e-12);
    // Without current there is nothing to commutate, and the overlap is zero.
    EXPECT_DOUBLE_EQ(spice::overlapDeg(s.params, 30, 0), 0);
}

} // namespace
