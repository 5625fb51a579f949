// The ends of every parameter range and exact zeros of every row, alone and
// together, in both circuits: a set the parameter dialog takes has finite
// factors, and every run kind and mode on it ends with finite arrays, tables,
// offered texts and source-data lines; a set it refuses is one whose factors
// are not finite or whose control voltages break their rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/angle_table.h"
#include "engine/conduction.h"
#include "engine/control_system.h"
#include "engine/energy.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "engine/regulation.h"
#include "engine/regulation_table.h"
#include "engine/source_data.h"
#include "engine/table_store.h"
#include "engine/value_text.h"
#include "random_parameters.h"

using namespace tolv::engine;
using tolv::fixtures::finiteText;

namespace {

// Tallies for the printed summary and the closing checks. A curve is counted before it is
// computed, so curves includes the invalid and skipped ones; invalid also rises when a regulation
// run fails in preparation, before it has a curve.
struct Counts {
    int sets = 0, refused = 0, curves = 0, invalid = 0, skipped = 0;
};

// A failed ASSERT leaves this helper alone, not its caller, so the sweep goes on and later
// failures are reported too.
void expectFiniteLines(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) ASSERT_TRUE(finiteText(line)) << what << ": " << line;
}

void expectFiniteStore(const State& s, const std::string& what) {
    // The slots are a fixed span, not the current row count: the table frame lies among the
    // negative ones, and slots beyond the last written row are scanned as well.
    for (int slot = -10; slot <= 55; ++slot)
        ASSERT_TRUE(finiteText(s.table.StringsCharacter[slot])) << what << " slot " << slot;
}

template <typename Row> void expectFiniteRow(const Row& row, int tmax, const std::string& what) {
    // Points count from 1, and those past tmax are outside the curve, so they are not looked at.
    for (int j = 1; j <= tmax; ++j) ASSERT_TRUE(std::isfinite(row[j])) << what << " point " << j;
}

// The given values a user can take: the defaults of the kind, both bounds and 0.
std::vector<GivenTexts> givenTextSets(State& s, GivenKind kind) {
    const ValueRange range = givenValueRange(s, kind);
    std::vector<GivenTexts> sets;
    // The comparison is negated so that a NaN bound, for which <= is false, also returns no sets;
    // the callers' loops then do nothing.
    if (!(range.MinVal <= range.MaxVal)) return sets; // the dialog admits nothing
    s.run.HowValues = 5;
    offerGivenValues(s);
    sets.push_back(s.run.Znachs);
    GivenTexts ends;
    // Voltages and angles are tried down to minus the upper bound; the current keeps its own lower
    // bound.
    const double lo = kind == kGivenCurrent ? range.MinVal : -range.MaxVal;
    // With bounds of -300 and 300 the texts stand for 300, -300, 0, 0 and 100. A value outside the
    // accepted range, such as a current of 0 when the range starts above it, is left for
    // VerifyValues to reject in the caller.
    const double values[5] = {range.MaxVal, lo, 0, (lo + range.MaxVal) / 2, range.MaxVal / 3};
    for (int k = 1; k <= 5; ++k)
        ends[k] = offeredValueText(values[k - 1], "", 8, 6, lo, range.MaxVal);
    sets.push_back(ends);
    return sets;
}

// The state comes by value, so the given values, factors and tables changed here do not reach the
// energy and regulation runs that follow.
void externalRuns(State s, Counts& n) {
    for (GivenKind kind : {kGivenVoltages, kGivenAngles}) {
        CalculateFactors(s);
        chooseGivenKind(s, kind);
        for (const GivenTexts& texts : givenTextSets(s, kind)) {
            s.run.HowValues = 5;
            if (VerifyValues(s, texts)) continue; // refused by the dialog
            acceptGivenValues(s, texts);
            takeGivenValues(s.run);
            s.run.HowPoints = 25;
            if (kind == kGivenVoltages) {
                // Given voltages have to be turned into angles before the curves; given angles
                // need no such step.
                givenVoltageAngles(s);
                expectFiniteLines(angleTableLines(s), "angle table");
            }
            writeExternalTableFrame(s.table);
            for (int k = 1; k <= 5; ++k) {
                ++n.curves;
                const Outcome outcome = computeExternalCurve(s, k);
                // The table is scanned before the outcome is looked at, so the texts left by an
                // invalid curve must be finite too. The arrays are checked for valid curves alone.
                expectFiniteStore(s, "external");
                if (outcome == Outcome::invalid) {
                    ++n.invalid;
                    break;
                }
                const auto& r = s.results;
                for (const auto* row : {&r.It_[k], &r.Upr[k], &r.Udv[k], &r.am_[k]})
                    expectFiniteRow(*row, r.tmax[k], "external");
                // Uogr has no curve index, so it is checked while curve k is the latest one
                // computed.
                expectFiniteRow(r.Uogr, r.tmax[k], "external Uogr");
            }
        }
    }
}

void energyRuns(State s, Counts& n) {
    for (EnergyMode mode : {EnergyMode::kpdFromCurrent, EnergyMode::allFromCurrent}) {
        for (GivenKind kind : {kGivenVoltages, kGivenAngles}) {
            prepareEnergyRun(s);
            chooseGivenKind(s, kind);
            for (const GivenTexts& given : givenTextSets(s, kind)) {
                writeEnergyFrame(s, mode);
                // givenTextSets leaves HowValues at 5, so the count is set again here. With the
                // power factors one curve is computed, from the first text, which is the upper
                // bound in the set of ends.
                s.run.HowValues = mode == EnergyMode::kpdFromCurrent ? 5 : 1;
                GivenTexts texts = given;
                if (VerifyValues(s, texts)) continue;
                acceptGivenValues(s, texts);
                takeGivenValues(s.run);
                s.run.HowPoints = 25;
                if (kind == kGivenVoltages) givenVoltageAngles(s);
                for (int a = 1; a <= s.run.HowValues; ++a) {
                    ++n.curves;
                    const Outcome outcome = computeEnergyCurve(s, mode, a);
                    expectFiniteStore(s, "energy");
                    if (outcome == Outcome::invalid) {
                        ++n.invalid;
                        break;
                    }
                    // A skipped curve is left unchecked and the next given value is still tried,
                    // whereas an invalid one ends this set.
                    if (outcome == Outcome::skipped) {
                        ++n.skipped;
                        continue;
                    }
                    const auto& r = s.results;
                    for (const auto* row : {&r.It_[a], &r.Upr[a], &r.Udv[a], &r.KPD[a]})
                        expectFiniteRow(*row, r.tmax[a], "energy");
                    if (mode == EnergyMode::allFromCurrent)
                        for (const auto* row : {&r.CosFi[a], &r.Vu[a], &r.Xi[a], &r.Gam[a]})
                            expectFiniteRow(*row, r.tmax[a], "energy");
                }
            }
        }
    }
    // At a fixed current: both ends of its range and its middle.
    prepareEnergyRun(s);
    writeEnergyFrame(s, EnergyMode::allFromVoltage);
    prepareFixedCurrent(s);
    for (const GivenTexts& given : givenTextSets(s, kGivenCurrent)) {
        for (int k = 1; k <= 5; ++k) {
            // The sweep works at one current, so the five texts are tried singly as value 1; the
            // count is reset because givenTextSets left it at 5.
            s.run.HowValues = 1;
            GivenTexts one;
            one[1] = given[k];
            if (VerifyValues(s, one)) continue;
            acceptGivenValues(s, one);
            takeGivenValues(s.run);
            ++n.curves;
            const Outcome outcome = computeFixedCurrentSweep(s);
            expectFiniteStore(s, "energy sweep");
            if (outcome == Outcome::invalid) {
                ++n.invalid;
                continue;
            }
            const auto& r = s.results;
            for (const auto* row :
                 {&r.Udv[1], &r.KPD[1], &r.CosFi[1], &r.Vu[1], &r.Xi[1], &r.Gam[1]})
                expectFiniteRow(*row, r.tmax[1], "energy sweep");
            expectFiniteRow(r.Alfa_[1], r.tmax[1], "energy sweep Alfa_");
            prepareFixedCurrent(s);
        }
    }
}

void regulationRuns(State s, Counts& n) {
    if (prepareRegulationRun(s) == Outcome::invalid) {
        ++n.invalid;
        expectFiniteStore(s, "regulation");
        return;
    }
    const ValueRange range = regulationCurrentRange(s.factors);
    if (!(range.MinVal <= range.MaxVal)) return;
    for (double I : {range.MinVal, range.MaxVal, (range.MinVal + range.MaxVal) / 2}) {
        ASSERT_TRUE(finiteText(regulation::currentStartText(I, range.MinVal, range.MaxVal)));
        s.run.Idz = I;
        // Idz must be in place first, since this call copies it to Id[1]; Igr, Ip and Im fill
        // Id[2] to Id[4], hence the four curves.
        setRegulationCurrents(s);
        for (int a = 1; a <= 4; ++a) {
            ++n.curves;
            const Outcome outcome = computeRegulationCurve(s, a);
            expectFiniteStore(s, "regulation");
            if (outcome == Outcome::invalid) {
                ++n.invalid;
                break;
            }
            // This fills Uynp and replaces the rows of the regulation table, so the first table is
            // scanned before the call and Uynp is checked after it.
            writeControlVoltages(s, a);
            expectFiniteStore(s, "regulation control system");
            const auto& r = s.results;
            for (const auto* row : {&r.Upr[a], &r.Udv[a], &r.Uynp[a]})
                expectFiniteRow(*row, r.tmax[a], "regulation");
            expectFiniteRow(r.Alfa_[a], r.tmax[a], "regulation Alfa_");
        }
    }
}

// Every run on the set in `s.params`, when the parameter dialog would take it.
void runAll(State s, Counts& n, const std::string& what) {
    SCOPED_TRACE(what);
    ++n.sets;
    const bool voltagesAgree = controlVoltagesAgree(s.params);
    const bool undefined = !undefinedFactorRows(s.params).empty();
    // Refused exactly when a factor is not finite (or by the voltage rule).
    ASSERT_EQ(undefined, !factorsFinite(derivedFactors(s.params)));
    if (!voltagesAgree || undefined) {
        ++n.refused;
        return;
    }
    CalculateFactors(s);
    ASSERT_TRUE(factorsFinite(s.factors));
    for (TGraphSelect where :
         {TGraphSelect{gsOut, {}}, TGraphSelect{gsAdjust, gsAdjustFromVoltage}})
        for (bool graph : {false, true}) {
            SourceData sheet;
            PrepareSourceData(sheet, s.params, where, graph);
            for (int i = 1; i <= 10; ++i) ASSERT_TRUE(finiteText(sheet[i]));
        }
    externalRuns(s, n);
    energyRuns(s, n);
    regulationRuns(s, n);
}

// The defaults come first because they select the bridge again and would undo the circuit; the
// constants come last because they depend on it.
State withCircuit(CircuitType circuit, BasicVoltage shape) {
    State s;
    SetDefaultValues(s);
    s.params.TypeCirCuit = circuit;
    s.params.TypeBasicVoltage = shape;
    setCircuitConstants(s.params);
    return s;
}

void printCounts(const char* name, const Counts& n) {
    std::printf("[ sweep    ] %s: %d sets, refused %d; curves %d: invalid %d, skipped %d\n", name,
                n.sets, n.refused, n.curves, n.invalid, n.skipped);
}

} // namespace

// Each row alone at 0 and at both ends of its range, then every row together at
// each of them.
TEST(RangeEndsSweep, EveryRowAloneAndAllTogether) {
    Counts n;
    for (CircuitType circuit : {tcNul, tcMost}) {
        const BasicVoltage shape = circuit == tcNul ? tvCos : tvPila;
        for (int row : kParameterRows) {
            const ValueRange range = *rangeOfRow(row);
            std::vector<double> values = {0.0, range.MaxVal};
            // Zero is already listed, so a lower bound of 0 is not added again. U1 gives 0, 999.99
            // and -999.99, Pxx just 0 and 999.99.
            if (range.MinVal != 0) values.push_back(range.MinVal);
            for (double v : values) {
                State s = withCircuit(circuit, shape);
                setVariableOfRow(s.params, row, v);
                runAll(s, n, std::string(symbolOfRow(row)) + " = " + std::to_string(v));
            }
        }
        for (int end = 0; end < 3; ++end) {
            State s = withCircuit(circuit, shape);
            for (int row : kParameterRows) {
                const ValueRange range = *rangeOfRow(row);
                setVariableOfRow(s.params, row,
                                 end == 0   ? 0
                                 : end == 1 ? range.MinVal
                                            : range.MaxVal);
            }
            // At ends 1 and 2 both Ucm and Uon are 20 in magnitude, and their sum of 40 breaks the
            // rule of 20, so the set is refused. The second run puts both at 10 in magnitude,
            // which adds up to exactly 20.
            runAll(s, n, "every row at end " + std::to_string(end));
            // The same with the control voltages that the rule admits.
            s.params.Ucm = end == 1 ? -10 : 10, s.params.Uon = end == 1 ? -10 : 10;
            runAll(s, n, "every row at end " + std::to_string(end) + ", voltages within the rule");
        }
    }
    printCounts("rows alone and together", n);
    // Both refused and accepted sets must occur, or one side of the comparison in runAll has not
    // been exercised.
    EXPECT_GT(n.refused, 0);
    EXPECT_GT(n.sets - n.refused, 50);
}

// Random groups of rows at 0 or at an end of their range together, the others
// at their defaults.
TEST(RangeEndsSweep, RandomGroupsOfRowsTogether) {
    // The seed is fixed, so a failing run number comes up again with the same values in the same
    // build.
    std::mt19937 rng(20261223);
    Counts n;
    for (int run = 0; run < 600; ++run) {
        State s = withCircuit(rng() % 2 ? tcNul : tcMost, rng() % 2 ? tvCos : tvPila);
        std::string what = "run " + std::to_string(run) + ":";
        for (int row : kParameterRows) {
            // About a third of the rows change, so failures that need several zeros or bounds at
            // once can show up among otherwise ordinary values.
            if (rng() % 3 != 0) continue;
            const ValueRange range = *rangeOfRow(row);
            // Where the lower bound is 0 the first two entries coincide, and zero is drawn twice
            // as often as the upper bound.
            const double ends[3] = {0, range.MinVal, range.MaxVal};
            const double v = ends[rng() % 3];
            setVariableOfRow(s.params, row, v);
            what += " " + std::string(symbolOfRow(row)) + "=" + std::to_string(v);
        }
        runAll(s, n, what);
    }
    printCounts("random groups", n);
    EXPECT_GT(n.refused, 0);
    EXPECT_GT(n.sets - n.refused, 30);
}
