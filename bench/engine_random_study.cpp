// A study of 1,000 random parameter sets (the ranges of the parameter dialog, as
// the sweep tests draw them): for each, the external run with random given values
// and the energy run of mode 1 at 30 degrees. Reports the time of the whole study
// and, as counters, that of the slowest set and the median one (each set's time
// is its fastest of three).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/energy.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "engine/random_parameters.h"

using namespace tolv::engine;

namespace {

struct StudySet {
    State external, energy;
};

std::vector<StudySet> drawStudy(int count) {
    std::mt19937 rng(20261222);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<StudySet> study;
    for (int i = 0; i < count; ++i) {
        State s;
        SetDefaultValues(s);
        tolv::fixtures::drawParameters(s, rng);
        CalculateFactors(s);
        StudySet set{s, s};
        State& e = set.external;
        chooseGivenKind(e, kGivenAngles);
        e.run.HowValues = 5;
        e.run.HowPoints = 25;
        for (int k = 19; k < 24; ++k) e.run.zna[k] = 90 * unit(rng);
        sortGivenValues(e.run);
        State& g = set.energy;
        chooseGivenKind(g, kGivenAngles);
        g.run.HowValues = 1;
        g.run.HowPoints = 25;
        g.run.zna[19] = 30;
        sortGivenValues(g.run);
        study.push_back(set);
    }
    return study;
}

void runSet(const StudySet& set, State& work) {
    work = set.external;
    CalculateFactors(work);
    writeExternalTableFrame(work.table);
    for (int k = 1; k <= work.run.HowValues; ++k)
        if (computeExternalCurve(work, k) != Outcome::ok) break;
    benchmark::DoNotOptimize(work.results.Udv);
    work = set.energy;
    prepareEnergyRun(work);
    writeEnergyFrame(work, EnergyMode::allFromCurrent);
    computeEnergyCurve(work, EnergyMode::allFromCurrent, 1);
    benchmark::DoNotOptimize(work.results.KPD);
}

void randomStudy(benchmark::State& bench) {
    const std::vector<StudySet> study = drawStudy(1000);
    auto work = std::make_unique<State>();
    std::vector<double> fastest(study.size(), 1e30);
    for (auto _ : bench) {
        for (std::size_t i = 0; i < study.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            runSet(study[i], *work);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            fastest[i] = std::min(fastest[i], took.count());
        }
    }
    std::vector<double> sorted = fastest;
    std::sort(sorted.begin(), sorted.end());
    bench.counters["slowest_set_ms"] = sorted.back();
    bench.counters["median_set_ms"] = sorted[sorted.size() / 2];
}

} // namespace

BENCHMARK(randomStudy)->Unit(benchmark::kMillisecond)->Iterations(3);
