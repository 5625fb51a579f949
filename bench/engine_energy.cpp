// The energy run on the default parameter set in both circuits: mode 0 with
// the five default values of each kind and 25 points (in the zero circuit the
// minimum-current search runs for every angle below 60 degrees), mode 1 at
// 30 degrees, and mode 2 at 600 A.
#include <benchmark/benchmark.h>

#include "common/default_state.h"
#include "engine/control_system.h"
#include "engine/energy.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"

using namespace tolv::engine;

namespace {

// Builds the starting state of one benchmark. The order matters: the kind of given value is chosen
// first, then the values or their count are changed, and sorting comes last so that it sees the
// final ones.
State preparedCurves(CircuitType circuit, EnergyMode mode, GivenKind kind) {
    State s = tolv::fixtures::defaultState(circuit);
    prepareEnergyRun(s);
    chooseGivenKind(s, kind);
    writeEnergyFrame(s, mode);
    if (mode == EnergyMode::kpdFromCurrent) {
        s.run.HowValues = 5;
    } else {
        // Slot 19 holds the first given value, so this replaces it with 30 for angles or 100 for
        // voltages. The count of values is left as the calls above set it.
        s.run.zna[19] = kind == kGivenAngles ? 30 : 100;
    }
    s.run.HowPoints = 25;
    sortGivenValues(s.run);
    return s;
}

// Times a whole energy run: preparation, table frame and each curve. The start state is built
// once, outside the loop.
void curves(benchmark::State& bench, CircuitType circuit, EnergyMode mode, GivenKind kind) {
    const State start = preparedCurves(circuit, mode, kind);
    State s = start;
    for (auto _ : bench) {
        // A run writes into the state, so each pass begins from the untouched copy; the cost of
        // this assignment is part of the measured time.
        s = start;
        prepareEnergyRun(s);
        // Voltages need their angles worked out before any curve is computed; given angles are
        // used as they are.
        if (kind == kGivenVoltages) givenVoltageAngles(s);
        writeEnergyFrame(s, mode);
        // Curves are numbered from 1, so five given values mean a = 1 to 5. Only an invalid
        // outcome counts as an error here, while the sweep below accepts nothing but ok.
        for (int a = 1; a <= s.run.HowValues; ++a)
            if (computeEnergyCurve(s, mode, a) == Outcome::invalid) bench.SkipWithError("invalid");
        benchmark::DoNotOptimize(s.results.KPD);
    }
}

// Times mode 2, which computes a single sweep at a fixed current instead of one curve for each
// given value.
void sweep(benchmark::State& bench, CircuitType circuit) {
    const State start = tolv::fixtures::defaultState(circuit);
    State s = start;
    for (auto _ : bench) {
        s = start;
        prepareEnergyRun(s);
        writeEnergyFrame(s, EnergyMode::allFromVoltage);
        prepareFixedCurrent(s);
        // The current in amperes goes into the first value slot. It is set in every pass because
        // the assignment from start wipes it, and after prepareFixedCurrent so that this call
        // cannot replace it.
        s.run.zna[19] = 600;
        if (computeFixedCurrentSweep(s) != Outcome::ok) bench.SkipWithError("invalid");
        benchmark::DoNotOptimize(s.results.KPD);
    }
}

} // namespace

BENCHMARK_CAPTURE(curves, mode0_zero_angles, tcNul, EnergyMode::kpdFromCurrent, kGivenAngles)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(curves, mode0_zero_voltages, tcNul, EnergyMode::kpdFromCurrent, kGivenVoltages)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(curves, mode0_bridge_angles, tcMost, EnergyMode::kpdFromCurrent, kGivenAngles)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(curves, mode0_bridge_voltages, tcMost, EnergyMode::kpdFromCurrent, kGivenVoltages)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(curves, mode1_zero_30deg, tcNul, EnergyMode::allFromCurrent, kGivenAngles)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(curves, mode1_bridge_30deg, tcMost, EnergyMode::allFromCurrent, kGivenAngles)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sweep, mode2_zero_600A, tcNul)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sweep, mode2_bridge_600A, tcMost)->Unit(benchmark::kMicrosecond);
