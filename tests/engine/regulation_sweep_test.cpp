// Random parameter sets inside the ranges of the parameter dialog, with random
// load currents inside the range of the current dialog: every regulation run
// must end, and every number it leaves in its arrays and table texts must be
// finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/control_system.h"
#include "engine/factors.h"
#include "engine/parameter_set.h"
#include "engine/regulation.h"
#include "random_parameters.h"

using namespace tolv::engine;
using tolv::fixtures::drawParameters;
using tolv::fixtures::finiteText;

namespace {

void expectFiniteStore(const TableStore& store) {
    for (int line = -5; line <= store.CountCharacterStrings; ++line)
        ASSERT_TRUE(finiteText(store.StringsCharacter[line])) << "slot " << line;
}

} // namespace

TEST(RegulationSweep, EveryRunEndsWithFiniteResults) {
    std::mt19937 rng(20240612);
    std::uniform_real_distribution<double> unit(0, 1);
    int ok = 0, invalid = 0, noCurrent = 0, refused = 0;
    // One State for all runs, as in the program: E1min and the other working
    // values carry over from run to run.
    State s;
    SetDefaultValues(s);
    for (int run = 0; run < 1500; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        drawParameters(s, rng);
        if (!tolv::fixtures::acceptedByTheDialog(s)) {
            ++refused; // the dialog does not take it: no run
            continue;
        }
        if (prepareRegulationRun(s) == Outcome::invalid) {
            ++invalid;
            expectFiniteStore(s.table);
            continue;
        }
        const ValueRange range = regulationCurrentRange(s.factors);
        if (range.MaxVal < range.MinVal) { // the dialog accepts no current
            ++noCurrent;
            continue;
        }
        // The least current, where the scan takes no step, now and then.
        const double pick = unit(rng);
        s.run.Idz = pick < 0.1    ? range.MinVal
                    : pick < 0.55 ? range.MinVal + unit(rng) * (range.MaxVal - range.MinVal)
                                  : range.MinVal * std::pow(range.MaxVal / range.MinVal, unit(rng));
        setRegulationCurrents(s);
        for (int a = 1; a <= 4; ++a) {
            const Outcome outcome = computeRegulationCurve(s, a);
            expectFiniteStore(s.table);
            if (outcome == Outcome::invalid) {
                ++invalid;
                ASSERT_EQ(s.results.tmax[a], 0);
                break;
            }
            ++ok;
            const auto& r = s.results;
            ASSERT_GE(r.tmax[a], 2);
            ASSERT_LE(r.tmax[a], 20);
            ASSERT_TRUE(std::isfinite(r.Amax_[a]) && std::isfinite(s.work.Alfat));
            ASSERT_TRUE(r.Amax_[a] >= 0 && r.Amax_[a] <= 180) << r.Amax_[a];
            writeControlVoltages(s, a);
            expectFiniteStore(s.table);
            for (int j = 1; j <= r.tmax[a]; ++j)
                for (double v : {r.Alfa_[a][j], r.Upr[a][j], r.Udv[a][j], r.Uynp[a][j]})
                    ASSERT_TRUE(std::isfinite(v)) << "curve " << a << " point " << j;
        }
        ASSERT_TRUE(std::isfinite(s.work.E1min) && std::isfinite(s.work.E1_));
    }
    // Both outcomes occur, or the sweep does not look where it should.
    std::printf("[ sweep    ] regulation: 1500 sets, refused %d, no current %d; curves ok %d, "
                "invalid %d\n",
                refused, noCurrent, ok, invalid);
    EXPECT_GT(ok, 1000);
    EXPECT_GT(invalid, 10);
    EXPECT_GT(refused, 10);
    RecordProperty("ok", ok);
    RecordProperty("invalid", invalid);
    RecordProperty("noCurrent", noCurrent);
    RecordProperty("refused", refused);
}
