// The external run on the default parameter set: five given values of each
// kind (their defaults), 25 points per range, in both circuits.
#include <benchmark/benchmark.h>

#include "common/default_state.h"
#include "engine/control_system.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"

using namespace tolv::engine;

namespace {

// Readies five given values of one kind and 25 points per range. The values themselves stay those
// of the default state and the chosen kind, sorted after their count is set.
State prepared(CircuitType circuit, GivenKind kind) {
    State s = tolv::fixtures::defaultState(circuit);
    CalculateFactors(s);
    chooseGivenKind(s, kind);
    s.run.HowValues = 5;
    s.run.HowPoints = 25;
    sortGivenValues(s.run);
    return s;
}

// Times the complete external run, with the factors calculated again in each pass although the
// start state already holds them, as a fresh run would.
void externalRun(benchmark::State& bench, CircuitType circuit, GivenKind kind) {
    const State start = prepared(circuit, kind);
    State s = start;
    for (auto _ : bench) {
        // Puts back the results and the table of the previous pass; the copy is timed too.
        s = start;
        CalculateFactors(s);
        if (kind == kGivenVoltages) givenVoltageAngles(s);
        writeExternalTableFrame(s.table);
        // Curve numbers start at 1 and match the given values, and any outcome other than ok marks
        // the benchmark as failed.
        for (int k = 1; k <= s.run.HowValues; ++k)
            if (computeExternalCurve(s, k) != Outcome::ok) bench.SkipWithError("invalid");
        benchmark::DoNotOptimize(s.results.Udv);
    }
}

} // namespace

BENCHMARK_CAPTURE(externalRun, bridge_voltages, tcMost, kGivenVoltages)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(externalRun, bridge_angles, tcMost, kGivenAngles)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(externalRun, zero_voltages, tcNul, kGivenVoltages)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(externalRun, zero_angles, tcNul, kGivenAngles)->Unit(benchmark::kMicrosecond);
