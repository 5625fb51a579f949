// The regulation run on the default parameter set at a load current of 5 A in
// both circuits: the four curves, and the control voltages of their points as
// the run computes them for the graph against the control voltage.
#include <benchmark/benchmark.h>

#include "common/default_state.h"
#include "engine/parameter_set.h"
#include "engine/regulation.h"

using namespace tolv::engine;

namespace {

State prepared(CircuitType circuit) {
    State s = tolv::fixtures::defaultState(circuit);
    s.run.Idz = 5;
    return s;
}

void regulationRun(benchmark::State& bench, CircuitType circuit, bool againstVoltage) {
    // Every run starts from the factors again; what it carries over (E1min)
    // does not change the results at 5 A.
    State s = prepared(circuit);
    for (auto _ : bench) {
        if (prepareRegulationRun(s) != Outcome::ok) bench.SkipWithError("invalid");
        setRegulationCurrents(s);
        for (int a = 1; a <= 4; ++a)
            if (computeRegulationCurve(s, a) != Outcome::ok) bench.SkipWithError("invalid");
        if (againstVoltage)
            for (int a = 1; a <= 4; ++a) writeControlVoltages(s, a);
        benchmark::DoNotOptimize(s.results.Udv);
    }
}

} // namespace

BENCHMARK_CAPTURE(regulationRun, zero, tcNul, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(regulationRun, bridge, tcMost, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(regulationRun, zero_against_voltage, tcNul, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(regulationRun, bridge_against_voltage, tcMost, true)
    ->Unit(benchmark::kMicrosecond);
