// The minimum-current searches taken up at the window of passes that decides
// them must leave every value, to the last bit, as making every pass does; the
// count-down of targets must be the one the subtractions give.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/count_down.h"
#include "engine/energy.h"
#include "engine/energy_search.h"
#include "engine/external.h"
#include "engine/external_search.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "engine/pass_skipping.h"
#include "random_parameters.h"

using namespace tolv::engine;

namespace {

std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

TEST(CountDown, GivesWhatTheSubtractionsGive) {
    struct Case {
        double start, step, least;
        long most;
    };
    const std::vector<Case> cases{
        {537.9, 0.005, 0.01, 200000},     // the searches: binades down to the least current
        {45000.123, 0.005, 0.01, 400000}, // stops at `most`
        {0.9, 0.005, 0.01, 400000},       // small binades, steps across them
        {1e6 / 3, 0.005, 0.01, 100000},   // a step of few spacings
        {std::ldexp(1.0, 50) + 12345.25, 0.375, 0.0, 50000}, // 0.375 is 1.5 spacings: ties
        {std::ldexp(1.0, 50) + 12345.5, 0.375, 0.0, 50000},  // the other parity
        {3.0, 0.1, -5.0, 1000},                              // through zero into the negatives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " - " + std::to_string(c.step));
        const CountDown targets(c.start, c.step, c.least, c.most);
        ASSERT_TRUE(targets.advances());
        double x = c.start;
        long k = 0;
        for (; k < targets.size(); ++k, x -= c.step)
            ASSERT_EQ(bits(targets.at(k)), bits(x)) << "k = " << k;
        EXPECT_TRUE(targets.size() == c.most + 1 || targets.at(targets.size() - 1) < c.least);
        // The first value at or below a bound, and below it.
        const double bound = targets.at(targets.size() / 2);
        EXPECT_EQ(targets.firstAtOrBelow(bound, true), targets.size() / 2);
        EXPECT_EQ(targets.firstAtOrBelow(bound, false), targets.size() / 2 + 1);
    }
    // A step below half a spacing leaves the value as it was.
    EXPECT_FALSE(CountDown(1e17, 0.005, 0.01, 1000).advances());
}

// A model search: bisection results from a hash, so that the passes that bisect
// come in every pattern, and a stop from pass `stopAt` on.
struct ModelSearch {
    long stopAt;
    double tolerance = 0.005;
    double target(long pass) const { return 1000 - 0.005 * static_cast<double>(pass); }
    Bisected bisect(long pass) const {
        std::uint64_t h = static_cast<std::uint64_t>(pass) * 0x9E3779B97F4A7C15u;
        h ^= h >> 29;
        const double offset = (static_cast<double>(h % 2001) / 1000 - 1) * tolerance;
        return {static_cast<double>(pass), 0, target(pass) + offset, true};
    }
    bool stops(const Bisected& b) const { return b.l >= static_cast<double>(stopAt); }
    bool bisects(double I, long pass) const { return std::fabs(I - target(pass)) > tolerance; }

    // The passes from `pass` on after a bisection that ended at I: the last
    // bisection made.
    Bisected makePasses(long pass, double I, long passes) const {
        Bisected last{-1, 0, I, true};
        for (; pass < passes; ++pass) {
            if (!bisects(last.I, pass)) continue;
            last = bisect(pass);
            if (stops(last)) break;
        }
        return last;
    }
};

TEST(PassSkipping, TakesUpThePassesWhereEveryPassLeadsThere) {
    const long passes = 100000;
    int resumed = 0;
    for (long stopAt : {5000L, 5001L, 31337L, 77777L, 99990L, passes + 10}) {
        for (long shift = 0; shift < 40; ++shift) {
            ModelSearch search{stopAt + shift};
            const Bisected everyPass =
                search.makePasses(0, std::numeric_limits<double>::max(), passes);
            auto spread = [&](long a, long b) { return search.target(a) - search.target(b); };
            const auto resume = resumptionOf(search, passes, search.tolerance, spread);
            if (!resume) continue;
            ++resumed;
            ASSERT_FALSE(search.stops(resume->before));
            ASSERT_TRUE(search.bisects(resume->before.I, resume->pass));
            const Bisected taken = search.makePasses(resume->pass, resume->before.I, passes);
            ASSERT_EQ(taken.l, everyPass.l) << "stop at " << stopAt + shift;
        }
    }
    EXPECT_GE(resumed, 200);
    // Too few passes, or a stop at once: every pass is made.
    ModelSearch early{0};
    auto spread = [&](long a, long b) { return early.target(a) - early.target(b); };
    EXPECT_FALSE(resumptionOf(early, passes, early.tolerance, spread));
    EXPECT_FALSE(resumptionOf(early, kLeastPassesToSkip - 1, early.tolerance, spread));
}

void expectSameBits(const State& a, const State& b) {
    const WorkingValues &u = a.work, &v = b.work;
    const double pairs[][2] = {{u.l, v.l},         {u.lmin, v.lmin},   {u.lmax, v.lmax},
                               {u.Egr, v.Egr},     {u.Igr, v.Igr},     {u.Igr1, v.Igr1},
                               {u.Imint, v.Imint}, {u.Imine, v.Imine}, {u.It, v.It},
                               {u.E1min, v.E1min}, {u.Amin, v.Amin},   {u.vIpr, v.vIpr},
                               {u.vInep, v.vInep}, {u.Imin, v.Imin}};
    for (std::size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(bits(pairs[i][0]), bits(pairs[i][1])) << "working value " << i;
    const ResultArrays &r = a.results, &s = b.results;
    EXPECT_EQ(std::memcmp(&r, &s, sizeof r), 0) << "result arrays";
    for (int line = -5; line <= 55; ++line)
        EXPECT_EQ(a.table.StringsCharacter[line], b.table.StringsCharacter[line]) << line;
}

// Whether a search of a curve just computed in `after` would take up its passes
// after the first (its phase angles and boundary current are still there).
bool externalTakenUp(const State& after, double alpha) {
    State s = after;
    const ConductionAtAngle relation(s.factors, {s.work.B, s.work.B1});
    return searchExternalMinimumCurrent(s, alpha, relation, SearchPasses::fromDecidingWindow)
               .firstPass > 0;
}
bool energyTakenUp(const State& after, double alpha) {
    State s = after;
    return searchEnergyMinimumCurrent(s, alpha, SearchPasses::fromDecidingWindow).firstPass > 0;
}

// Random sets whose boundary currents ask for thousands of passes; each run
// once with the window and once with every pass, the curves one after another
// on one state as a run makes them.
TEST(SearchPasses, WindowLeavesWhatEveryPassLeaves) {
    std::mt19937 rng(20261222);
    std::uniform_real_distribution<double> unit(0, 1);
    int longSearches = 0, heavy = 0, searched = 0, takenUp = 0;
    auto isLong = [](const State& s, double alpha) {
        return alpha < s.work.Aminm && s.work.Igr > 0.005 * kLeastPassesToSkip;
    };
    for (int set = 0; set < 20000 && longSearches < 100; ++set) {
        State s;
        SetDefaultValues(s);
        tolv::fixtures::drawParameters(s, rng);
        if (!tolv::fixtures::acceptedByTheDialog(s)) continue;
        CalculateFactors(s);
        chooseGivenKind(s, kGivenAngles);
        s.run.HowValues = 3;
        s.run.HowPoints = 25;
        const double below = 180.0 / s.params.m; // the searched angles
        for (int k = 19; k < 22; ++k) s.run.zna[k] = below * unit(rng);
        sortGivenValues(s.run);
        // The boundary current of the first curve says how long its search is;
        // a few sets of more than the passes a search makes, the others smaller.
        State probe = s;
        computeExternalCurve(probe, 1);
        const double Igr = probe.work.Igr;
        if (!(Igr > 0.005 * kLeastPassesToSkip)) continue;
        if (Igr > 600 && heavy++ >= 3) continue;
        ++longSearches;
        SCOPED_TRACE("set " + std::to_string(set));

        State window = s, every = s;
        writeExternalTableFrame(window.table);
        writeExternalTableFrame(every.table);
        for (int k = 1; k <= 3; ++k) {
            const Outcome a = computeExternalCurve(window, k);
            const Outcome b = computeExternalCurve(every, k, SearchPasses::everyOne);
            ASSERT_EQ(a, b);
            expectSameBits(window, every);
            if (isLong(window, window.results.a_[k]))
                ++searched, takenUp += externalTakenUp(window, window.results.a_[k]);
            if (a == Outcome::invalid) break;
        }
        State energyWindow = s, energyEvery = s;
        energyWindow.run.HowValues = energyEvery.run.HowValues = 1;
        prepareEnergyRun(energyWindow);
        prepareEnergyRun(energyEvery);
        writeEnergyFrame(energyWindow, EnergyMode::allFromCurrent);
        writeEnergyFrame(energyEvery, EnergyMode::allFromCurrent);
        EXPECT_EQ(
            computeEnergyCurve(energyWindow, EnergyMode::allFromCurrent, 1),
            computeEnergyCurve(energyEvery, EnergyMode::allFromCurrent, 1, SearchPasses::everyOne));
        expectSameBits(energyWindow, energyEvery);
        if (isLong(energyWindow, energyWindow.results.a_[1]))
            ++searched, takenUp += energyTakenUp(energyWindow, energyWindow.results.a_[1]);
    }
    EXPECT_GE(longSearches, 100);
    EXPECT_GE(heavy, 1);
    // Nearly every long search is taken up at its window: the comparison is one
    // of the two ways, not of one way with itself.
    EXPECT_GE(takenUp, searched * 9 / 10) << takenUp << " of " << searched;
}

} // namespace
