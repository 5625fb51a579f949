// Random parameter sets inside the parameter dialog's ranges and random given
// values inside their bounds: every energy run ends, and nothing it leaves in
// its arrays or tables is anything but a finite number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/control_system.h"
#include "engine/energy.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "random_parameters.h"

using namespace tolv::engine;
using tolv::fixtures::finiteText;

namespace {

class EnergyRandomRuns : public ::testing::Test {
protected:
    std::mt19937_64 rng{20261222};

    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Every variable uniform in its range, one in ten at an end of it, or
    // (every other set) the defaults each scaled by 0.5 ... 1.5 so that
    // conducting converters are common.
    State randomState(bool nearDefaults) {
        State s;
        SetDefaultValues(s);
        Parameters& p = s.params;
        double* vars[16] = {&p.U1, &p.Pxx, &p.Xa, &p.Ktr, &p.Ra, &p.U0, &p.Rt,  &p.D2,
                            &p.Lp, &p.Rp,  &p.L4, &p.R4,  &p.Ip, &p.K2, &p.Ucm, &p.Uon};
        for (int i = 0; i < 16; ++i) {
            const ValueRange r = *rangeOfRow(kParameterRows[i]);
            double v = nearDefaults ? *vars[i] * uniform(0.5, 1.5) : uniform(r.MinVal, r.MaxVal);
            if (!nearDefaults && whole(1, 10) == 1) v = whole(0, 1) ? r.MinVal : r.MaxVal;
            if (whole(1, 12) == 1) v = 0; // exact zeros, also near the defaults
            *vars[i] = std::fmin(std::fmax(v, r.MinVal), r.MaxVal);
        }
        while (std::fabs(p.Uon) + std::fabs(p.Ucm) > 20) {
            p.Uon = uniform(-20, 20);
            p.Ucm = uniform(-20, 20);
        }
        // Now and then a group of rows at 0 together.
        if (whole(1, 5) == 1)
            for (int i = whole(2, 5); i > 0; --i) *vars[whole(0, 15)] = 0;
        p.TypeCirCuit = whole(0, 1) ? tcNul : tcMost;
        p.TypeBasicVoltage = whole(0, 1) ? tvCos : tvPila;
        setCircuitConstants(p);
        return s;
    }
    // The sets the parameter dialog would not take give no run.
    int refused = 0;
    bool accepted(const State& s) {
        const bool taken = tolv::fixtures::acceptedByTheDialog(s);
        if (!taken) ++refused;
        return taken;
    }
};

void expectTableFinite(const State& s) {
    for (int slot = -5; slot <= s.table.CountCharacterStrings; ++slot)
        EXPECT_TRUE(finiteText(s.table.StringsCharacter[slot])) << s.table.StringsCharacter[slot];
}

void expectInvalidTable(const State& s) {
    EXPECT_EQ(s.table.CountCharacterStrings, kEnergyInvalidRows);
}

// Checks a finished curve a of mode 0 or 1.
void checkCurve(const State& s, EnergyMode mode, int a, Outcome outcome) {
    const auto& r = s.results;
    expectTableFinite(s);
    if (outcome == Outcome::invalid) return expectInvalidTable(s);
    if (outcome == Outcome::skipped) {
        EXPECT_EQ(r.tmax[a], 0);
        EXPECT_LE(s.work.Igr, 0.01);
        return;
    }
    const int expected = s.work.Igr < s.factors.Im ? s.run.HowPoints + 1 : 1;
    ASSERT_EQ(r.tmax[a], expected);
    EXPECT_EQ(s.table.CountCharacterStrings, expected);
    EXPECT_TRUE(std::isfinite(r.E1[a][1]));
    for (int j = 1; j <= r.tmax[a]; ++j) {
        for (double v : {r.It_[a][j], r.Upr[a][j], r.Udv[a][j], r.KPD[a][j]})
            ASSERT_TRUE(std::isfinite(v)) << "point " << j;
        EXPECT_GE(r.KPD[a][j], 0);
        EXPECT_LE(r.KPD[a][j], 1);
        if (mode == EnergyMode::allFromCurrent) {
            for (double v : {r.Gam[a][j], r.CosFi[a][j], r.Vu[a][j], r.Xi[a][j]})
                ASSERT_TRUE(std::isfinite(v)) << "point " << j;
        }
    }
}

void checkSweep(const State& s, Outcome outcome) {
    const auto& r = s.results;
    expectTableFinite(s);
    if (outcome == Outcome::invalid) return expectInvalidTable(s);
    ASSERT_EQ(outcome, Outcome::ok);
    ASSERT_GE(r.tmax[1], 1);
    ASSERT_LE(r.tmax[1], 21); // 0 ... 180 in tens and the two inserted angles
    EXPECT_EQ(r.Alfa_[1][r.tmax[1]], s.work.Amax);
    // A negative phase voltage turns the cosines round, and a negative current
    // the efficiency: the order and the range hold for a working converter.
    const bool working = s.factors.Ud > 0 && s.run.Idz > 0;
    for (int j = 1; j <= r.tmax[1]; ++j) {
        for (double v : {r.Alfa_[1][j], r.Udv[1][j], r.KPD[1][j], r.Gam[1][j], r.CosFi[1][j],
                         r.Vu[1][j], r.Xi[1][j]}) {
            ASSERT_TRUE(std::isfinite(v)) << "point " << j;
        }
        if (!working) continue;
        if (j > 1) {
            EXPECT_GE(r.Alfa_[1][j], r.Alfa_[1][j - 1]);
        }
        EXPECT_GE(r.KPD[1][j], 0);
        EXPECT_LE(r.KPD[1][j], 1);
    }
}

} // namespace

TEST_F(EnergyRandomRuns, CurvesOfGivenValues) {
    int outcomes[3] = {0, 0, 0};
    for (int run = 0; run < 1500; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        State s = randomState(run % 2 == 0);
        if (!accepted(s)) continue;
        const EnergyMode mode =
            whole(0, 1) ? EnergyMode::allFromCurrent : EnergyMode::kpdFromCurrent;
        const GivenKind kind = whole(0, 1) ? kGivenVoltages : kGivenAngles;
        prepareEnergyRun(s);
        chooseGivenKind(s, kind);
        writeEnergyFrame(s, mode);
        if (mode == EnergyMode::kpdFromCurrent) s.run.HowValues = static_cast<uint8_t>(whole(1, 5));
        const double bound = kind == kGivenVoltages ? s.factors.Umax : s.factors.am;
        if (!(bound >= 0)) continue; // the values dialog admits nothing
        GivenTexts texts;
        for (int k = 1; k <= s.run.HowValues; ++k)
            texts[k] = std::to_string(uniform(-bound, bound) * 0.999);
        if (VerifyValues(s, texts)) continue;
        acceptGivenValues(s, texts);
        takeGivenValues(s.run);
        s.run.HowPoints = static_cast<uint8_t>(whole(4, 25));
        if (kind == kGivenVoltages) givenVoltageAngles(s);
        for (int a = 1; a <= s.run.HowValues; ++a) {
            const Outcome outcome = computeEnergyCurve(s, mode, a);
            ++outcomes[static_cast<int>(outcome)];
            checkCurve(s, mode, a, outcome);
            if (outcome == Outcome::invalid) break;
        }
    }
    // The sets reach every outcome.
    std::printf("[ sweep    ] energy curves: 1500 sets, refused %d; curves ok %d, skipped %d, "
                "invalid %d\n",
                refused, outcomes[0], outcomes[1], outcomes[2]);
    for (int count : outcomes) EXPECT_GT(count, 0);
    EXPECT_GT(refused, 10);
}

TEST_F(EnergyRandomRuns, FixedCurrentSweeps) {
    int outcomes[3] = {0, 0, 0};
    for (int run = 0; run < 1500; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        State s = randomState(run % 2 == 0);
        if (!accepted(s)) continue;
        prepareEnergyRun(s);
        writeEnergyFrame(s, EnergyMode::allFromVoltage);
        prepareFixedCurrent(s);
        if (!(s.work.Igr <= s.factors.Im)) continue; // no current is admitted
        GivenTexts texts;
        texts[1] = std::to_string(uniform(s.work.Igr, s.factors.Im));
        if (VerifyValues(s, texts)) continue;
        acceptGivenValues(s, texts);
        takeGivenValues(s.run);
        const Outcome outcome = computeFixedCurrentSweep(s);
        ++outcomes[static_cast<int>(outcome)];
        checkSweep(s, outcome);
    }
    std::printf("[ sweep    ] energy at a fixed current: 1500 sets, refused %d; sweeps ok %d, "
                "invalid %d\n",
                refused, outcomes[0], outcomes[2]);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::ok)], 0);
    EXPECT_GT(refused, 10);
}
