/*
 * Checks the energy calculation against fixed figures: curves over the load current at a given
 * angle or voltage, the sweep over the angle at a fixed current, and the tables, captions and
 * header texts around them. runCurves stands in for the dialogs: startRun prepares a State and has
 * the values accepted, then computeEnergyCurve runs once per value until one is invalid. sweepAt
 * only prepares a State, and the test then calls computeFixedCurrentSweep itself. The engine
 * leaves its numbers in results, indexed by curve and point from 1, its limits in work and its
 * CP866 rows in table. Texts are compared as UTF-8, while widths are counted in CP866 bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/default_state.h"
#include "engine/control_system.h"
#include "engine/energy.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "engine/table_store.h"
#include "expect_rel.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::fixtures::expectRel;
using tolv::text::cp866ToUtf8;

namespace {

State defaults(CircuitType circuit) {
    return tolv::fixtures::defaultState(circuit);
}

// The steps of a mode-0 or mode-1 run without its dialogs: the values are
// taken as the values dialog would leave them (sorted, normalised).
struct CurveRun {
    // State after the last computed curve: results holds the curves side by side, but work and
    // table describe the last one only.
    State s;
    // One entry per computed curve, so fewer than the given values when an invalid curve ended the
    // run.
    std::vector<Outcome> outcomes;
    std::vector<std::vector<std::string>> tables; // UTF-8, per computed curve
};

// Takes the steps in the order a run needs: prepare, choose the kind, write the frame, accept the
// values, then set the point count. It returns void because a fatal ASSERT_ macro cannot be used
// in a function that returns a value; the check therefore cannot move into runCurves.
void startRun(State& s, EnergyMode mode, GivenKind kind, const std::vector<double>& values,
              int points) {
    prepareEnergyRun(s);
    chooseGivenKind(s, kind);
    writeEnergyFrame(s, mode);
    // Only kpdFromCurrent takes several values. For allFromCurrent writeEnergyFrame has already
    // set the count to 1, and it must stay so.
    if (mode == EnergyMode::kpdFromCurrent) s.run.HowValues = static_cast<uint8_t>(values.size());
    GivenTexts texts;
    // The texts are numbered from 1, so values[0] becomes texts[1]. Passing through text means the
    // engine sees the value as the normalised text gives it, not the original double.
    for (size_t k = 0; k < values.size(); ++k) texts[int(k) + 1] = normalisedValueText(values[k]);
    ASSERT_FALSE(VerifyValues(s, texts).has_value());
    acceptGivenValues(s, texts);
    takeGivenValues(s.run);
    s.run.HowPoints = static_cast<uint8_t>(points);
    // Curves are computed at an angle, so given voltages need their angles first; 30 V in the
    // bridge becomes 80.383 degrees.
    if (kind == kGivenVoltages) givenVoltageAngles(s);
}

// Whole table from top to bottom: index 0 is the caption, 1 to 3 the head, rows start at 4 and the
// closing ruler is last. Row n of the table is therefore at index n + 3.
std::vector<std::string> utf8Table(const State& s) {
    std::vector<std::string> lines;
    for (const std::string& l : tableLines(s.table)) lines.push_back(cp866ToUtf8(l));
    return lines;
}

// Works on its own copy of the state, so a test can reuse what it passed in. The table is copied
// after each curve because the next one writes over the same store.
CurveRun runCurves(State s, EnergyMode mode, GivenKind kind, const std::vector<double>& values,
                   int points = 25) {
    CurveRun run;
    startRun(s, mode, kind, values, points);
    for (int a = 1; a <= s.run.HowValues; ++a) {
        run.outcomes.push_back(computeEnergyCurve(s, mode, a));
        run.tables.push_back(utf8Table(s));
        // An invalid curve ends the whole run, while a skipped one does not; tests rely on
        // outcomes.size() to tell where it stopped.
        if (run.outcomes.back() == Outcome::invalid) break;
    }
    run.s = std::move(s);
    return run;
}

// Leaves the state ready for computeFixedCurrentSweep. The current goes straight into the slot of
// the first given value without VerifyValues, which lets a test use one outside the admitted
// range, such as 0. It must be written after prepareFixedCurrent, because that call fills the same
// slot from run.Idz.
State sweepAt(State s, double current) {
    prepareEnergyRun(s);
    writeEnergyFrame(s, EnergyMode::allFromVoltage);
    prepareFixedCurrent(s);
    s.run.zna[19] = current;
    return s;
}

// CP866 uses one byte per character, so the size is the width in columns; in UTF-8 the frame
// characters and Cyrillic letters take several bytes each.
size_t cp866Length(const std::string& utf8) {
    return tolv::text::utf8ToCp866(utf8).size();
}

} // namespace

// --- Curves of one value ---

TEST(EnergyCurve, ZeroCircuitAt30DegreesInBothModes) {
    // Both modes must give the same currents, voltages and efficiency; allFromCurrent merely adds
    // the power factors.
    for (EnergyMode mode : {EnergyMode::kpdFromCurrent, EnergyMode::allFromCurrent}) {
        CurveRun run = runCurves(defaults(tcNul), mode, kGivenAngles, {30});
        const State& s = run.s;
        ASSERT_EQ(run.outcomes.front(), Outcome::ok);
        const auto& r = s.results;
        expectRel(s.work.Igr, 21.137, 2e-5, "Igr");
        EXPECT_NEAR(s.work.Imint, 5.06, 0.01);
        // The 25 requested points come after a no-load point, hence 26.
        EXPECT_EQ(r.tmax[1], 26);
        EXPECT_EQ(s.table.CountCharacterStrings, 26);
        // Point 1 is no load: the current is 0, so efficiency and commutation angle are 0 while
        // the motor voltage is at its highest. Point 2 sits at the boundary current Igr.
        EXPECT_EQ(r.It_[1][1], 0);
        EXPECT_NEAR(r.Udv[1][1], 144.71, 0.005);
        EXPECT_NEAR(r.Upr[1][1], 144.73, 0.005);
        EXPECT_EQ(r.KPD[1][1], 0);
        EXPECT_EQ(r.Gam[1][1], 0);
        EXPECT_NEAR(r.It_[1][2], 21.137, 5e-4);
        EXPECT_NEAR(r.Udv[1][2], 119.19, 0.005);
        EXPECT_NEAR(r.KPD[1][2], 0.7533, 5e-5);
        expectRel(r.It_[1][26], 1480, 1e-9, "last current");
        expectRel(r.a_[1], 30, 1e-15, "a_");
        expectRel(r.Ca_[1], std::cos(M_PI / 6), 1e-12, "Ca_");
    }
}

// The run keeps its least current and its count-down in its own values; the
// factors stay as the parameters give them, bit for bit.
TEST(EnergyCurve, CurvesLeaveTheFactorsAsDerived) {
    CurveRun run = runCurves(defaults(tcNul), EnergyMode::kpdFromCurrent, kGivenAngles, {20, 40});
    ASSERT_EQ(run.outcomes.back(), Outcome::ok);
    const Factors derived = derivedFactors(run.s.params);
    // Comparing bytes is stricter than ==: it tells 0 from -0 and would also notice a change in
    // the last bit.
    EXPECT_EQ(std::memcmp(&run.s.factors, &derived, sizeof derived), 0);
    EXPECT_EQ(run.s.work.Iyg, kEnergyLeastCurrent);
    EXPECT_NE(run.s.work.Imin, derived.Imin);
}

TEST(EnergyCurve, BridgeAt30DegreesMakesNoSearch) {
    CurveRun kpd = runCurves(defaults(tcMost), EnergyMode::kpdFromCurrent, kGivenAngles, {30});
    ASSERT_EQ(kpd.outcomes.front(), Outcome::ok);
    expectRel(kpd.s.work.Igr, 9.8492, 1e-5, "Igr");
    // Exactly 0.01, a set value and not the end of a count-down, which at the same angle in the
    // zero circuit stops near 5.06 A.
    EXPECT_EQ(kpd.s.work.Imint, 0.01);
    EXPECT_NEAR(kpd.s.results.Udv[1][2], 238.75, 0.005);
    EXPECT_NEAR(kpd.s.results.KPD[1][2], 0.7412, 5e-5);

    CurveRun all = runCurves(defaults(tcMost), EnergyMode::allFromCurrent, kGivenAngles, {30});
    const auto& r = all.s.results;
    // 3/pi = 0.95493, the distortion factor of a bridge without overlap. Xi is its product with
    // the cosine of the phase angle: 0.95493 * cos 30 = 0.82699.
    EXPECT_NEAR(r.Vu[1][1], 0.95493, 5e-6);
    EXPECT_NEAR(r.Xi[1][1], 0.82699, 5e-6);
    EXPECT_NEAR(r.CosFi[1][1], std::cos(M_PI / 6), 1e-12);
    // Continuous points carry the power factors; gamma grows with the current.
    for (int j = 2; j <= r.tmax[1]; ++j) {
        EXPECT_GT(r.Gam[1][j], r.Gam[1][j - 1]) << j;
        EXPECT_NEAR(r.Xi[1][j], r.Vu[1][j] * std::cos(r.Fi[1][j]), 1e-12);
        // The phase angle is the firing angle plus half the commutation angle, in radians. At
        // point 2 gamma is about 0.093 degrees, so Fi is about 30.047 degrees and its cosine
        // 0.8656, which the table shows as 0.865.
        EXPECT_NEAR(r.Fi[1][j], (30 + r.Gam[1][j] / 2) * M_PI / 180, 1e-12);
    }
}

TEST(EnergyCurve, ZeroCircuitNoLoadDistortionFactor) {
    CurveRun run = runCurves(defaults(tcNul), EnergyMode::allFromCurrent, kGivenAngles, {30});
    // 3 * sqrt(3) / (2 * pi) = 0.8269933, against 3/pi in the bridge.
    EXPECT_NEAR(run.s.results.Vu[1][1], 0.826993343132688, 1e-14);
}

TEST(EnergyCurve, PointCountGivesRows) {
    for (int points : {4, 13, 25}) {
        CurveRun run =
            runCurves(defaults(tcNul), EnergyMode::kpdFromCurrent, kGivenAngles, {30}, points);
        EXPECT_EQ(run.s.results.tmax[1], points + 1);
        EXPECT_EQ(run.tables.front().size(), size_t(points + 1 + 5)); // caption, 3 heads, ruler
        // The point count changes how finely the range is divided, not where it ends: the last
        // current is 1480 A for 4, 13 and 25 points alike.
        expectRel(run.s.results.It_[1][points + 1], 1480, 1e-9, "last current");
    }
}

TEST(EnergyCurve, AnglesAtOrBelowAThousandthAreTakenAsOne) {
    // Zero, a negative angle and one below the limit all end at the same 0.001 degrees, in the
    // result as well as in the caption.
    for (double given : {0.0, -5.0, 0.0005}) {
        CurveRun run =
            runCurves(defaults(tcNul), EnergyMode::kpdFromCurrent, kGivenAngles, {given});
        EXPECT_EQ(run.s.results.a_[1], 0.001) << given;
        EXPECT_EQ(run.tables.front().front(), "КПД при A =  0.001гр.");
    }
}

TEST(EnergyCurve, GivenVoltagesUseTheirAngles) {
    // Given out of order on purpose: the values are sorted downwards, and a lower motor voltage
    // needs a larger angle, so the expected angles rise.
    CurveRun run =
        runCurves(defaults(tcMost), EnergyMode::kpdFromCurrent, kGivenVoltages, {-30, 30, 15});
    ASSERT_EQ(run.outcomes.size(), 3u);
    const double angles[] = {80.383, 83.503, 92.783}; // sorted: 30, 15, -30
    for (int a = 1; a <= 3; ++a) {
        EXPECT_EQ(run.outcomes[a - 1], Outcome::ok);
        EXPECT_NEAR(run.s.results.a_[a], angles[a - 1], 5e-4);
    }
    EXPECT_EQ(run.tables[0].front(), "КПД при U зад =  30.000 В , A = 80.383гр.");
    EXPECT_EQ(run.tables[2].front(), "КПД при U зад = -30.000 В , A = 92.783гр.");
    // work.Uz keeps the voltage of the curve computed last, here the lowest.
    EXPECT_EQ(run.s.work.Uz, -30);
}

TEST(EnergyCurve, SkippedCurveClearsItsPointCount) {
    // In the bridge the boundary current at 0.001 degrees is below 0.01 A.
    State s = defaults(tcMost);
    s.results.tmax[3] = 26; // an older run's curve
    CurveRun run = runCurves(s, EnergyMode::kpdFromCurrent, kGivenAngles, {30, 0, 60});
    ASSERT_EQ(run.outcomes.size(), 3u);
    EXPECT_EQ(run.outcomes[0], Outcome::ok);
    EXPECT_EQ(run.outcomes[1], Outcome::ok);
    EXPECT_EQ(run.outcomes[2], Outcome::skipped); // sorted last: 0
    EXPECT_LE(run.s.work.Igr, 0.01);
    // Without the clearing, the 26 set above would remain and the older run's points would pass
    // for a curve of this run. The two curves before it keep their own points.
    EXPECT_EQ(run.s.results.tmax[3], 0);
    EXPECT_EQ(run.s.results.tmax[1], 26);
    EXPECT_EQ(run.s.results.tmax[2], 26);
    EXPECT_EQ(run.s.table.CountCharacterStrings, 0);
}

// --- Fixed-current sweep ---

TEST(FixedCurrentSweep, BridgeAt600Amperes) {
    State s = sweepAt(defaults(tcMost), 600);
    ASSERT_EQ(computeFixedCurrentSweep(s), Outcome::ok);
    // Amt is the angle where the motor voltage crosses 0, Ant the one where it reaches -Un, and
    // Amax the angle that ends the sweep.
    EXPECT_NEAR(s.work.Amt, 86.56, 0.005);
    EXPECT_NEAR(s.work.Ant, 88.85, 0.005);
    EXPECT_NEAR(s.work.Amax, 156.36, 0.005);
    EXPECT_NEAR(s.work.Un, 11.085, 5e-4);
    EXPECT_EQ(s.run.Idz, 600);
    EXPECT_EQ(s.run.WhatGiven, kGivenCurrent);
    const auto& r = s.results;
    // Nine tens from 0 to 80, the two inserted angles 86.56 and 88.85, seven tens from 90 to 150,
    // and Amax: 9 + 2 + 7 + 1 = 19.
    ASSERT_EQ(r.tmax[1], 19);
    EXPECT_EQ(s.table.CountCharacterStrings, 19);
    const double regular[] = {0, 10, 20, 30, 40, 50, 60, 70, 80};
    for (int j = 1; j <= 9; ++j) EXPECT_EQ(r.Alfa_[1][j], regular[j - 1]);
    EXPECT_EQ(r.Alfa_[1][10], s.work.Amt);
    EXPECT_EQ(r.Alfa_[1][11], s.work.Ant);
    for (int j = 12; j <= 18; ++j) EXPECT_NEAR(r.Alfa_[1][j], 90 + 10 * (j - 12), 1e-9);
    EXPECT_EQ(r.Alfa_[1][19], s.work.Amax);
    // Exact equality: at the inserted crossing the voltage must be 0 itself, without a rounding
    // remainder from the cosine.
    EXPECT_EQ(r.Udv[1][10], 0);
    EXPECT_EQ(r.KPD[1][10], 0);
    EXPECT_NEAR(r.Udv[1][11], -11.085, 5e-4);
    // Efficiency is 0 at both inserted angles, and becomes positive again only beyond -Un, from
    // the 90 degree point on.
    EXPECT_EQ(r.KPD[1][11], 0);
    EXPECT_GT(r.KPD[1][12], 0); // inverter with net output
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[0]),
              "КПД , cos F , Nu , X , G = f (U) при Iэ = 600    А");
}

// A crossing no angle reaches gives no point: the angles only rise, and each
// point's motor voltage is the one of its angle.
TEST(FixedCurrentSweep, CrossingsNoAngleReachesAreNotInserted) {
    struct Case {
        const char* what;
        double U1, U0, current;
        // In the first case the 17 points are the tens from 0 to 140, which are 15, the -Un
        // crossing at 122.76 degrees and the end angle. An inserted zero crossing would make 18.
        int tmax;     // points of the sweep
        bool zeroRow; // a row at motor voltage 0
        bool minusUn; // a row at -Un
    } cases[] = {
        // Negative at every angle: no zero crossing, -Un is crossed at 122.76 degrees.
        {"U1 10, U0 9.99", 10, 9.99, 100, 17, false, true},
        {"U1 10, U0 9.99, 600 A", 10, 9.99, 600, 11, false, true},
        {"defaults", 220, 1, 600, 19, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State s = defaults(tcMost);
        // The parameters have to be set before sweepAt, as its preparation works from them.
        s.params.U1 = c.U1, s.params.U0 = c.U0;
        s = sweepAt(s, c.current);
        ASSERT_EQ(computeFixedCurrentSweep(s), Outcome::ok);
        const auto& r = s.results;
        const Factors& f = s.factors;
        EXPECT_EQ(r.tmax[1], c.tmax);
        bool zeroRow = false, minusUn = false;
        for (int j = 1; j <= r.tmax[1]; ++j) {
            if (j > 1) {
                EXPECT_GT(r.Alfa_[1][j], r.Alfa_[1][j - 1]) << j;
            }
            // Motor voltage worked out again from the angle alone. An inserted row whose angle
            // does not really give 0 or -Un fails this comparison even though its stored voltage
            // looks right.
            const double U = f.Ud * std::cos(r.Alfa_[1][j] * M_PI / 180) - f.U2 - f.c1 * c.current;
            EXPECT_NEAR(r.Udv[1][j], U, 1e-6) << j;
            // Inserted rows are recognised by exact equality, since they carry exactly 0 or -Un;
            // an ordinary angle is only close to such a value.
            zeroRow |= r.Udv[1][j] == 0;
            minusUn |= r.Udv[1][j] == -s.work.Un;
        }
        EXPECT_EQ(zeroRow, c.zeroRow);
        EXPECT_EQ(minusUn, c.minusUn);
    }
}

TEST(FixedCurrentSweep, BoundaryCurrentAt90DegreesBoundsTheGivenCurrent) {
    State s = sweepAt(defaults(tcMost), 600);
    // Preparing again takes the current from run.Idz, so the 600 that sweepAt wrote gives way to
    // 250.
    s.run.Idz = 250;
    prepareFixedCurrent(s);
    EXPECT_EQ(s.run.zna[19], 250);
    EXPECT_EQ(s.run.HowValues, 1);
    EXPECT_NEAR(s.work.Igr, 19.6875, 5e-5);
    // The admitted currents run from the boundary current at 90 degrees up to Im, both taken
    // unrounded.
    const ValueRange range = givenValueRange(s, kGivenCurrent);
    EXPECT_EQ(range.MinVal, s.work.Igr);
    EXPECT_EQ(range.MaxVal, s.factors.Im);
}

// --- Rows, frames, captions ---

TEST(EnergyTable, RowsByteForByte) {
    // Numbers are cut to their column, not rounded: 0.82699 shows as 0.826, and trailing zeros are
    // dropped, so 0.870 is 0.87. A minus sign uses up one place: in the last sweep row X is about
    // 0.966 * -0.943 = -0.911 and shows as -0.91, and a small negative X shows as -0. The cos F
    // column has no sign.
    CurveRun zero = runCurves(defaults(tcNul), EnergyMode::kpdFromCurrent, kGivenAngles, {30});
    CurveRun bridge = runCurves(defaults(tcMost), EnergyMode::allFromCurrent, kGivenAngles, {30});
    State sweep = sweepAt(defaults(tcMost), 600);
    ASSERT_EQ(computeFixedCurrentSweep(sweep), Outcome::ok);
    struct Case {
        std::string actual, expected;
        size_t width;
    } cases[] = {
        {zero.tables[0][4], "│ 1 │    0     │   144.733   │  144.709  │ 0     │", 50},
        {zero.tables[0][5], "│ 2 │   21.136 │   119.285   │  119.186  │ 0.753 │", 50},
        {zero.tables[0][29], "│26 │ 1480     │   104.861   │   97.905  │ 0.87  │", 50},
        {bridge.tables[0][4], "│ 1 │   0    │  287.421   │0    │ 0.866 │ 0.954 │ 0.826 │ 0     │",
         65},
        {bridge.tables[0][5], "│ 2 │   9.849│  238.748   │0.741│ 0.865 │ 0.955 │ 0.826 │ 0.093 │",
         65},
        {cp866ToUtf8(sweep.table.StringsCharacter[11]),
         "│11 │  88.846│  -11.085   │0    │ 0.004 │ 0.958 │ -0    │ 2.856 │", 65},
        {cp866ToUtf8(sweep.table.StringsCharacter[19]),
         "│19 │ 156.359│ -271.602   │0.959│ 0.943 │ 0.966 │ -0.91 │ 8.64  │", 65},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
        // Measures the expected literal, so a mistyped row is caught here; together with the
        // equality above it fixes the width of the actual row too.
        EXPECT_EQ(cp866Length(c.expected), c.width);
    }
}

TEST(EnergyTable, FramesOfTheThreeModes) {
    // One store serves all three modes in turn, so every frame has to overwrite the slots of the
    // one before. Slot -5 is the empty row, -4 the top ruler, -3 the head, -2 the ruler below it
    // and -1 the closing one.
    TableStore store;
    writeEnergyTableFrame(store, EnergyMode::kpdFromCurrent);
    const std::string mode0[] = {
        "│   │          │             │           │       │",
        "┌───┬──────────┬─────────────┬───────────┬───────┐",
        "│ № │   Ток,A  │ U преобр.,В │ U двиг.,В │  КПД  │",
        "├───┼──────────┼─────────────┼───────────┼───────┤",
        "└───┴──────────┴─────────────┴───────────┴───────┘",
    };
    for (int slot = -5; slot <= -1; ++slot) {
        EXPECT_EQ(cp866ToUtf8(store.StringsCharacter[slot]), mode0[slot + 5]);
        EXPECT_EQ(store.StringsCharacter[slot].size(), 50u);
    }
    // The head at slot -3 is left empty because it differs between the two modes: current or angle
    // in the second column, and a full stop after the last unit. It is compared separately below.
    const std::string mode12[] = {
        "│   │        │            │     │       │       │       │       │",
        "┌───┬────────┬────────────┬─────┬───────┬───────┬───────┬───────┐",
        "",
        "├───┼────────┼────────────┼─────┼───────┼───────┼───────┼───────┤",
        "└───┴────────┴────────────┴─────┴───────┴───────┴───────┴───────┘",
    };
    for (EnergyMode mode : {EnergyMode::allFromCurrent, EnergyMode::allFromVoltage}) {
        writeEnergyTableFrame(store, mode);
        for (int slot = -5; slot <= -1; ++slot) {
            if (slot != -3) {
                EXPECT_EQ(cp866ToUtf8(store.StringsCharacter[slot]), mode12[slot + 5]);
            }
            EXPECT_EQ(store.StringsCharacter[slot].size(), 65u);
        }
    }
    writeEnergyTableFrame(store, EnergyMode::allFromCurrent);
    EXPECT_EQ(cp866ToUtf8(store.StringsCharacter[-3]),
              "│ N │  Ток,A │Напр.двиг.,В│ КПД │ cos F │  Nu   │   X   │ G, гр.│");
    writeEnergyTableFrame(store, EnergyMode::allFromVoltage);
    EXPECT_EQ(cp866ToUtf8(store.StringsCharacter[-3]),
              "│ N │ Угол,гр│Напр.двиг.,В│ КПД │ cos F │  Nu   │   X   │ G, гр │");
}

TEST(EnergyTable, ModesOneAndTwoTakeOneValue) {
    for (EnergyMode mode : {EnergyMode::allFromCurrent, EnergyMode::allFromVoltage}) {
        State s = defaults(tcMost);
        // A count left over from an earlier run with several values; the frame step must bring it
        // down to 1 in the single-value modes and leave it alone in kpdFromCurrent.
        s.run.HowValues = 4;
        writeEnergyFrame(s, mode);
        EXPECT_EQ(s.run.HowValues, 1);
    }
    State s = defaults(tcMost);
    s.run.HowValues = 4;
    writeEnergyFrame(s, EnergyMode::kpdFromCurrent);
    EXPECT_EQ(s.run.HowValues, 4);
}

TEST(EnergyTable, Captions) {
    // Voltages and angles are rounded to three decimals in a right-aligned field of 7, so 147.4567
    // becomes 147.457 with no space before it. The current is left-aligned in 7 places: 600 is
    // followed by four spaces, 19.6875 by none.
    struct Case {
        std::string actual, expected;
    } cases[] = {
        {kpdCaptionAtVoltage(30, 80.3834), "КПД при U зад =  30.000 В , A = 80.383гр."},
        {kpdCaptionAtAngle(30), "КПД при A = 30.000гр."},
        {allFromCurrentCaptionAtVoltage(-15, 89.6934),
         "КПД, cos F, Nu, X, G = f(I) при Uз =-15.000 В , A = 89.693 гр."},
        {allFromCurrentCaptionAtAngle(30), "КПД, cos F, Nu, X, G = f(I) при A = 30.000 град"},
        {allFromCurrentCaptionAtAngle(147.4567), "КПД, cos F, Nu, X, G = f(I) при A =147.457 град"},
        {allFromVoltageCaption(600), "КПД , cos F , Nu , X , G = f (U) при Iэ = 600    А"},
        {allFromVoltageCaption(19.6875), "КПД , cos F , Nu , X , G = f (U) при Iэ = 19.6875А"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp866ToUtf8(c.actual), c.expected);

    CurveRun run = runCurves(defaults(tcMost), EnergyMode::allFromCurrent, kGivenVoltages, {100});
    EXPECT_EQ(run.tables[0].front(),
              "КПД, cos F, Nu, X, G = f(I) при Uз =100.000 В , A = 65.253 гр.");
}

// --- Invalid data ---

void expectInvalidTable(const State& s, const std::string& ruler) {
    EXPECT_EQ(s.table.CountCharacterStrings, 12);
    const auto& t = s.table.StringsCharacter;
    EXPECT_EQ(cp866ToUtf8(t[0]), "Неверные исходные данные !!!");
    EXPECT_EQ(cp866ToUtf8(t[1]),
              "│         В данном режиме преобразователь не работает             │");
    EXPECT_EQ(cp866ToUtf8(t[2]),
              "│                       Измените данные                           │");
    for (int slot = 3; slot <= 12; ++slot)
        EXPECT_EQ(cp866ToUtf8(t[slot]),
                  "│                                                                 │");
    for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(t[slot].size(), 67u);
    EXPECT_EQ(cp866ToUtf8(t[-4]), ruler);
}

TEST(EnergyInvalid, MinimumCurrentAboveTheOverloadCurrent) {
    // Zero circuit at 30 degrees needs 5.06 A to conduct; allow only 5 A.
    State s = defaults(tcNul);
    // Im is the product of K2 and Ip, so this makes it 5 A, just below the 5.06 A needed at 30
    // degrees. That angle sorts before 20 and stops the run at its first curve.
    s.params.K2 = 5 / s.params.Ip;
    CurveRun run = runCurves(s, EnergyMode::kpdFromCurrent, kGivenAngles, {30, 20});
    ASSERT_EQ(run.outcomes.size(), 1u); // no further curve
    EXPECT_EQ(run.outcomes[0], Outcome::invalid);
    EXPECT_GE(run.s.work.Imint, run.s.factors.Im);
    expectInvalidTable(run.s, "┌───┬──────────┬─────────────┬───────────┬───────┐");
    EXPECT_EQ(run.tables[0].size(), 12u + 5u);
}

TEST(EnergyInvalid, ZeroCommutationAngleAndZeroCurrent) {
    // Without commutation reactance the sweep's first point has gamma = 0 and
    // phi = 0, where the distortion factor would divide by zero.
    State noXa = defaults(tcMost);
    noXa.params.Xa = 0;
    noXa = sweepAt(noXa, 600);
    EXPECT_EQ(computeFixedCurrentSweep(noXa), Outcome::invalid);
    expectInvalidTable(noXa, "┌───┬────────┬────────────┬─────┬───────┬───────┬───────┬───────┐");

    // With no current to commutate, gamma is 0 at the first angle as well, which leads to the same
    // invalid result although Xa is not 0.
    State zero = sweepAt(defaults(tcMost), 0);
    EXPECT_EQ(computeFixedCurrentSweep(zero), Outcome::invalid);
    expectInvalidTable(zero, "┌───┬────────┬────────────┬─────┬───────┬───────┬───────┬───────┐");
}

TEST(EnergyInvalid, FactorsThatAreNotNumbers) {
    // No resistance at all: the factors divide by zero.
    State s = defaults(tcMost);
    // A comparison with a NaN is false, so a plain limit check such as Imint >= Im would not stop
    // these factors; the run still has to end as invalid.
    s.params.Ra = s.params.Rt = s.params.Rp = s.params.R4 = 0;
    CurveRun run = runCurves(s, EnergyMode::allFromCurrent, kGivenAngles, {30});
    EXPECT_EQ(run.outcomes[0], Outcome::invalid);
    expectInvalidTable(run.s, "┌───┬────────┬────────────┬─────┬───────┬───────┬───────┬───────┐");
}

// A boundary current of tens of kiloamperes at 30 degrees in the zero circuit:
// millions of count-down passes, of which the search makes the few that decide,
// and the run gives its curve.
TEST(EnergyCurve, SearchOfMillionsOfPassesIsFinished) {
    State s = defaults(tcNul);
    s.params.Ktr = 0.5, s.params.U1 = 999, s.params.Xa = 0.01, s.params.Ra = 0.001;
    s.params.Lp = 0, s.params.L4 = 0, s.params.K2 = 99, s.params.Ip = 9999;
    prepareEnergyRun(s);
    writeEnergyFrame(s, EnergyMode::kpdFromCurrent);
    s.run.WhatGiven = kGivenAngles;
    s.run.HowValues = 1;
    s.run.zna[19] = 30;
    // Copied after the preparation and before the first computation, so that both searches start
    // from identical states.
    State every = s;
    ASSERT_EQ(computeEnergyCurve(s, EnergyMode::kpdFromCurrent, 1), Outcome::ok);
    // With a step of 0.005 A, a boundary current above 10000 A means more than two million passes
    // down from it.
    EXPECT_GT(s.work.Igr, 0.005 * 2e6);
    // Strictly between the least current and Im: the search stopped at a current it found, neither
    // running to its lower end nor making the curve invalid.
    EXPECT_GT(s.work.Imint, s.work.Iyg);
    EXPECT_LT(s.work.Imint, s.factors.Im);
    EXPECT_EQ(s.results.tmax[1], 26);
    ASSERT_EQ(computeEnergyCurve(every, EnergyMode::kpdFromCurrent, 1, SearchPasses::everyOne),
              Outcome::ok);
    // Exact equality with the search that makes every pass: the shortened one must stop on the
    // very same step, not merely near it.
    EXPECT_EQ(every.work.Imint, s.work.Imint);
}

// --- Run settings, header, mode list ---

TEST(EnergyRun, GraphSelectionOfEachMode) {
    State s;
    const std::pair<EnergyMode, EnergyGraph> cases[] = {{EnergyMode::kpdFromCurrent, gsEnergKPD},
                                                        {EnergyMode::allFromCurrent, gsEnergFromI},
                                                        {EnergyMode::allFromVoltage, gsEnergFromU}};
    for (const auto& [mode, graph] : cases) {
        // The same state goes through all three modes, so each call must replace the graph chosen
        // by the one before.
        finishEnergyRun(s, mode);
        EXPECT_EQ(s.run.GraphSelect.main, gsEnerg);
        EXPECT_EQ(s.run.GraphSelect.sub, graph) << int(mode);
    }
}

TEST(EnergyRun, SweepMakesTheNextRunReloadDefaults) {
    State s = sweepAt(defaults(tcMost), 600);
    computeFixedCurrentSweep(s);
    // A mark in the slot of the second given value. The sweep left the kind at kGivenCurrent, so
    // choosing angles is a change of kind: it returns true and puts the default 2 back over the
    // 99.
    s.run.zna[20] = 99;
    EXPECT_TRUE(chooseGivenKind(s, kGivenAngles));
    EXPECT_EQ(s.run.zna[20], 2);
}

TEST(EnergyHeader, LinesOfEachCommand) {
    RunSettings run;
    run.WhatGiven = kGivenAngles;
    run.HowValues = 1;
    // The same text serves every case below; the kind alone decides whether the header shows it as
    // volts or degrees.
    run.Znachs[1] = "30";
    using Action = HeaderCommand::Action;
    struct Case {
        int number;
        GivenKind whatGiven;
        std::uint8_t howValues;
        Action action;
        // True where the command adds a row to the header. shCharFromINo3 rewrites row 2 with the
        // value appended, so the header keeps its size.
        bool grow;
        std::vector<std::pair<int, std::string>> lines;
    } cases[] = {
        {shStart,
         kGivenAngles,
         1,
         Action::create,
         false,
         {{1, "РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК"}}},
        {shKPDStart,
         kGivenAngles,
         1,
         Action::change,
         false,
         {{1, "РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК  КПД=f(I)"}}},
        {shCharFromIStart,
         kGivenAngles,
         1,
         Action::change,
         false,
         {{1, "РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК  КПД, cos F, Nu, X = f(I)"}}},
        {shKPDNo2,
         kGivenVoltages,
         1,
         Action::change,
         true,
         {{2, "ПРИ ЗАДАННОМ НАПРЯЖЕНИИ НА НАГРУЗКЕ"}}},
        {shCharFromINo2,
         kGivenAngles,
         1,
         Action::change,
         true,
         {{2, "ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ"}}},
        {shKPDNo3, kGivenAngles, 1, Action::change, true, {{3, "ДЛЯ 1 ЗНАЧЕНИЯ :"}}},
        {shKPDNo3, kGivenAngles, 3, Action::change, true, {{3, "ДЛЯ 3 ЗНАЧЕНИЙ :"}}},
        {shKPDNo4, kGivenAngles, 1, Action::change, true, {{4, " 30."}}},
        {shCharFromINo3,
         kGivenVoltages,
         1,
         Action::change,
         false,
         {{2, "ПРИ ЗАДАННОМ НАПРЯЖЕНИИ НА НАГРУЗКЕ  Un = 30 В"}}},
        {shCharFromINo3,
         kGivenAngles,
         1,
         Action::change,
         false,
         {{2, "ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ  A = 30 гр."}}},
        {shCharFromUNo2,
         kGivenCurrent,
         1,
         Action::change,
         true,
         {{1, "РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК  G, cos F, Nu, X = f(U)"},
          {2, "ПРИ ЗАДАННОМ ТОКЕ НАГРУЗКИ"}}},
        {shShow, kGivenAngles, 1, Action::show, false, {}},
        {shHide, kGivenAngles, 1, Action::hide, false, {}},
        {shDelete, kGivenAngles, 1, Action::destroy, false, {}},
        {4, kGivenCurrent, 1, Action::none, false, {}},
        {shCharFromUNo3, kGivenCurrent, 1, Action::none, false, {}},
    };
    for (const Case& c : cases) {
        run.WhatGiven = c.whatGiven;
        run.HowValues = c.howValues;
        HeaderCommand h = energyHeaderCommand(c.number, run);
        EXPECT_EQ(h.action, c.action) << c.number;
        EXPECT_EQ(h.grow, c.grow) << c.number;
        // Fatal, because the loop below indexes c.lines by the length of h.lines and would read
        // past its end if the header had more lines.
        ASSERT_EQ(h.lines.size(), c.lines.size()) << c.number;
        for (size_t i = 0; i < h.lines.size(); ++i) {
            EXPECT_EQ(h.lines[i].row, c.lines[i].first) << c.number;
            EXPECT_EQ(cp866ToUtf8(h.lines[i].text), c.lines[i].second) << c.number;
        }
    }
}

TEST(EnergyHeader, ModeListAndPrompts) {
    auto texts = energyModeTexts();
    // The list follows the order of the modes: efficiency over current, all over current, all over
    // voltage.
    EXPECT_EQ(cp866ToUtf8(texts[0]), "Расчет КПД = f(I) для ряда значений A или Uзад");
    EXPECT_EQ(cp866ToUtf8(texts[1]),
              "Расчет КПД, cos F, Nu, X а также G = f(I) при заданном Aупр.");
    EXPECT_EQ(cp866ToUtf8(texts[2]),
              "Расчет КПД, cos F, Nu, X а также G = f(U) при заданном Iнагр.");
    EXPECT_EQ(cp866ToUtf8(energyModeDialogTitle()), "Вид");
    EXPECT_EQ(cp866ToUtf8(energyValueCountPrompt()), "Сколько значений взять ?");
    EXPECT_EQ(cp866ToUtf8(energyPointCountPrompt()), "Сколько точек расчитывать ?");
    // The start text is the bare number without padding, whether it has one digit or two.
    EXPECT_EQ(energyCountStartText(3), "3");
    EXPECT_EQ(energyCountStartText(25), "25");
    EXPECT_EQ(energyCountStartText(4), "4");
}
