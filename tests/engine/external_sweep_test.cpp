// Random parameter sets inside the ranges of the parameter dialog, with random
// given values inside their bounds: every external run must end, and every
// number it leaves in its arrays and table texts must be finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/conduction.h"
#include "engine/control_system.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "random_parameters.h"

using namespace tolv::engine;
using tolv::fixtures::finiteText;

TEST(ExternalSweep, EveryRunEndsWithFiniteResults) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    int ok = 0, invalid = 0, refused = 0;
    for (int run = 0; run < 1500; ++run) {
        State s;
        SetDefaultValues(s);
        tolv::fixtures::drawParameters(s, rng);
        if (!tolv::fixtures::acceptedByTheDialog(s)) {
            ++refused; // the dialog does not take it: no run
            continue;
        }
        CalculateFactors(s);
        ASSERT_TRUE(factorsFinite(s.factors));
        const GivenKind kind = unit(rng) < 0.5 ? kGivenVoltages : kGivenAngles;
        chooseGivenKind(s, kind);
        s.run.HowValues = static_cast<std::uint8_t>(1 + rng() % 5);
        s.run.HowPoints = static_cast<std::uint8_t>(4 + rng() % 22);
        const ValueRange range = givenValueRange(s, kind);
        const double bound = std::isfinite(range.MaxVal) && range.MaxVal > 0 ? range.MaxVal : 0;
        for (int k = 19; k < 19 + s.run.HowValues; ++k) s.run.zna[k] = (2 * unit(rng) - 1) * bound;
        sortGivenValues(s.run);
        if (kind == kGivenVoltages) givenVoltageAngles(s);
        writeExternalTableFrame(s.table);

        SCOPED_TRACE("run " + std::to_string(run));
        for (int k = 1; k <= s.run.HowValues; ++k) {
            const Outcome outcome = computeExternalCurve(s, k);
            for (int line = -5; line <= s.table.CountCharacterStrings; ++line)
                ASSERT_TRUE(finiteText(s.table.StringsCharacter[line])) << line;
            if (outcome == Outcome::invalid) {
                ++invalid;
                break;
            }
            ++ok;
            const auto& r = s.results;
            ASSERT_GE(r.tmax[k], 1);
            ASSERT_LE(r.tmax[k], 2 * s.run.HowPoints);
            ASSERT_EQ(s.table.CountCharacterStrings, r.tmax[k]);
            for (int j = 1; j <= r.tmax[k]; ++j) {
                for (double v : {r.It_[k][j], r.Upr[k][j], r.Udv[k][j], r.am_[k][j], r.Uogr[j]})
                    ASSERT_TRUE(std::isfinite(v)) << "curve " << k << " point " << j;
            }
            ASSERT_TRUE(std::isfinite(r.a_[k]) && std::isfinite(r.Ca_[k]));
        }
    }
    // Both outcomes occur, or the sweep does not look where it should.
    std::printf("[ sweep    ] external: 1500 sets, refused %d; curves ok %d, invalid %d\n", refused,
                ok, invalid);
    EXPECT_GT(ok, 100);
    EXPECT_GT(invalid, 10);
    EXPECT_GT(refused, 10);
}
