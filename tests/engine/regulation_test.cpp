/*
 * Follows a regulation run through its steps and compares the curves with known numbers.
 * prepareRegulationRun derives the factors, setRegulationCurrents lays out the four load currents,
 * and computeRegulationCurve fills the arrays and the table for one of them; writeControlVoltages
 * then works from the finished angles. Within a test the curves share one state, so a curve must
 * be read before the next one replaces the table and the working angle Alfat. The closing tests
 * compare frames, rows and dialog texts without a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "default_state_test.h"
#include "engine/control_system.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/parameter_set.h"
#include "engine/regulation.h"
#include "engine/regulation_table.h"
#include "engine/table_store.h"
#include "engine/trig.h"
#include "expect_rel.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::fixtures::expectRel;
using tolv::text::cp866ToUtf8;
using tolv::text::utf8ToCp866;

namespace {

// The default parameter set in a circuit; the run steps up to its curves.
class RegulationRun : public tolv::fixtures::DefaultStateTest {
protected:
    // Steps 1 ... 3 of the run with the load current `Idz`.
    void start(double Idz) {
        // Preparation comes first and may refuse the factors; the currents are laid out after it,
        // once Idz is known. The ASSERT returns from start alone, so the calling test goes on
        // after a failure here.
        ASSERT_EQ(prepareRegulationRun(s), Outcome::ok);
        s.run.Idz = Idz;
        setRegulationCurrents(s);
    }

    // A single curve at an arbitrary current, as curve 1.
    Outcome curveAt(double I) {
        // Just Id[1] changes; Id[2] to Id[4] keep the currents of start. Successive calls reuse
        // the arrays of curve 1.
        s.results.Id[1] = I;
        return computeRegulationCurve(s, 1);
    }
};

struct CurveCase {
    const char* name;
    CircuitType circuit;
    double I; // < 0: the run's Igr
    double Alfat;
    double Amax;
    int points;
};

// RegulationRun is an ordinary fixture, so the parameter interface is mixed in beside it to allow
// TEST_P.
class RegulationCurves : public RegulationRun, public ::testing::WithParamInterface<CurveCase> {};

} // namespace

// The circuit is switched within one test, so start must run again to replace the boundary current
// and Id; the checks of Id then describe the bridge.
TEST_F(RegulationRun, LargestBoundaryCurrentAtNinetyDegrees) {
    useCircuit(tcNul);
    start(5);
    expectRel(s.work.Igr, 42.194, 2e-5, "Igr zero circuit");
    useCircuit(tcMost);
    start(5);
    expectRel(s.work.Igr, 19.688, 3e-5, "Igr bridge");
    EXPECT_DOUBLE_EQ(s.results.Id[1], 5);
    EXPECT_DOUBLE_EQ(s.results.Id[2], s.work.Igr);
    EXPECT_DOUBLE_EQ(s.results.Id[3], s.params.Ip);
    EXPECT_DOUBLE_EQ(s.results.Id[4], s.factors.Im);
    EXPECT_EQ(s.run.HowValues, 4);
}

TEST_P(RegulationCurves, SmallestAndLargestAngleAndPointCount) {
    const CurveCase& c = GetParam();
    useCircuit(c.circuit);
    start(5);
    // Igr is known after start and not before, so the case carries a negative marker instead of
    // the number.
    const double I = c.I < 0 ? s.work.Igr : c.I;
    ASSERT_EQ(curveAt(I), Outcome::ok);
    const auto& r = s.results;
    if (c.Alfat == 0)
        EXPECT_EQ(s.work.Alfat, 0);
    else
        EXPECT_NEAR(s.work.Alfat, c.Alfat, 0.005); // printed to 2 decimals
    EXPECT_NEAR(r.Amax_[1], c.Amax, 0.005);
    ASSERT_EQ(r.tmax[1], c.points);
    EXPECT_EQ(s.table.CountCharacterStrings, c.points);
    // floor(Amax_/10) + 2 points: the regular angles raised to Alfat, the last
    // one lowered to Amax_.
    EXPECT_EQ(c.points, static_cast<int>(std::floor(r.Amax_[1] / 10)) + 2);
    // For 5 A in the zero circuit floor(164.91 / 10) + 2 gives 18 points: the regular 0, 10, 20
    // and 30 become 30.10, points 5 to 17 run from 40 to 160, and 170 is lowered to 164.91.
    for (int j = 1; j <= r.tmax[1]; ++j) {
        const double regular = 10.0 * (j - 1);
        const double expected = std::min(std::max(regular, s.work.Alfat), r.Amax_[1]);
        EXPECT_DOUBLE_EQ(r.Alfa_[1][j], expected) << "point " << j;
    }
}

// The case name becomes part of the test name, so it must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Defaults, RegulationCurves,
                         // The largest angle depends on the current alone, as in the
                         // bridge: two valves commutate under the line voltage in both
                         // circuits.
                         ::testing::Values(CurveCase{"ZeroFiveAmps", tcNul, 5, 30.10, 164.91, 18},
                                           CurveCase{"ZeroAtIgr", tcNul, -1, 0, 164.24, 18},
                                           CurveCase{"ZeroSteady", tcNul, 592, 0, 156.45, 17},
                                           CurveCase{"ZeroOverload", tcNul, 1480, 0, 147.46, 16},
                                           CurveCase{"BridgeOverload", tcMost, 1480, 0, 147.46, 16},
                                           CurveCase{"BridgeOneAmp", tcMost, 1, 15.39, 164.98, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegulationRun, ZeroCircuitFiveAmpsStartsWithFourPointsAtTheSmallestAngle) {
    useCircuit(tcNul);
    start(5);
    ASSERT_EQ(computeRegulationCurve(s, 1), Outcome::ok);
    const auto& r = s.results;
    // The regular angles 0, 10, 20 and 30 lie below the smallest angle of 30.10, so four points
    // repeat it and must give the very same voltage; the curve moves from 40 degrees on.
    for (int j = 1; j <= 4; ++j) {
        EXPECT_DOUBLE_EQ(r.Alfa_[1][j], s.work.Alfat) << j;
        expectRel(r.Udv[1][j], 144.85, 5e-5, "Udv point " + std::to_string(j));
        EXPECT_DOUBLE_EQ(r.Udv[1][j], r.Udv[1][1]);
    }
    EXPECT_EQ(r.Alfa_[1][5], 40);
    // The discontinuous points make the motor voltage fall with the angle.
    for (int j = 5; j <= r.tmax[1]; ++j) EXPECT_LT(r.Udv[1][j], r.Udv[1][j - 1]) << j;
}

TEST_F(RegulationRun, BridgeOverloadFirstPointIsContinuous) {
    useCircuit(tcMost);
    start(5);
    ASSERT_EQ(computeRegulationCurve(s, 4), Outcome::ok);
    const auto& r = s.results;
    expectRel(r.Amax_[4], s.factors.am, 1e-12, "Amax_ = am");
    expectRel(r.Udv[4][1], 240.05, 5e-5, "Udv");
    // Curve 4 runs at Im, 1480 A here. The expected 247.00 - 240.05 = 6.95 V between the two
    // voltages puts c1 - c2 near 0.0047 V per ampere.
    expectRel(r.Upr[4][1], 247.00, 5e-5, "Upr");
    // Continuous conduction: Udv and Upr differ by (c2 - c1) * I at every point.
    for (int j = 1; j <= r.tmax[4]; ++j)
        expectRel(r.Upr[4][j] - r.Udv[4][j], (s.factors.c1 - s.factors.c2) * 1480, 1e-9,
                  "Upr - Udv");
    // With 16 points the last regular angle would be 150 and is lowered to 147.46; the point
    // before it keeps 10 * 14 = 140.
    EXPECT_DOUBLE_EQ(r.Alfa_[4][r.tmax[4]], r.Amax_[4]);
    EXPECT_DOUBLE_EQ(r.Alfa_[4][r.tmax[4] - 1], 140);
}

TEST_F(RegulationRun, AllFourCurvesOfTheRun) {
    useCircuit(tcNul);
    start(5);
    const int points[] = {18, 18, 17, 16};
    for (int a = 1; a <= 4; ++a) {
        ASSERT_EQ(computeRegulationCurve(s, a), Outcome::ok) << a;
        EXPECT_EQ(s.results.tmax[a], points[a - 1]) << a;
        // Slot 0 holds the caption and slots 1 to tmax the rows. They are compared inside the loop
        // because the next curve writes into the same table.
        EXPECT_EQ(s.table.StringsCharacter[0], regulation::regulationCaption(s.results.Id[a]));
        EXPECT_EQ(s.table.StringsCharacter[s.results.tmax[a]],
                  regulation::regulationRow(s.results, a, s.results.tmax[a]));
    }
    // The second curve, at Igr, is continuous at 180/m already: the scan ends
    // at its first angle.
    EXPECT_EQ(s.work.Alfat, 0);
}

// At 0.01 A, the least current, the smallest-angle bisection starts within its
// tolerance of the target; it still makes its trials, so the curve is the limit
// of the curves just above it whatever back-EMF an earlier run left behind, and
// its voltages fall as the angle grows. In both circuits the smallest angle lies
// between that of 1 A and 180/m.
TEST_F(RegulationRun, LeastCurrentIsTheLimitOfTheCurvesAboveIt) {
    for (const CircuitType circuit : {tcNul, tcMost}) {
        SCOPED_TRACE(static_cast<int>(circuit));
        useCircuit(circuit);
        start(0.01);
        ASSERT_EQ(curveAt(1), Outcome::ok);
        const double atOneAmp = s.work.Alfat;
        ASSERT_EQ(curveAt(0.0101), Outcome::ok);
        const double above = s.work.Alfat;
        // Kept in a variable because the next curves overwrite row 1 of the arrays.
        const double firstUdvAbove = s.results.Udv[1][1];
        EXPECT_GT(above, atOneAmp);
        // In the bridge, with m = 6, this limit is 30 degrees, while the angle at 1 A is 15.39.
        EXPECT_LT(above, 180.0 / s.params.m);
        for (double leftOver : {0.0, 100.0, 300.0}) {
            SCOPED_TRACE(leftOver);
            // E1min carries over between curves, so a leftover is planted here: three different
            // ones have to lead to the same angle and voltage.
            s.work.E1min = leftOver;
            ASSERT_EQ(curveAt(0.01), Outcome::ok);
            EXPECT_NEAR(s.work.Alfat, above, 0.05);
            EXPECT_DOUBLE_EQ(s.results.Alfa_[1][1], s.work.Alfat);
            EXPECT_NEAR(s.results.Udv[1][1], firstUdvAbove, 0.05);
            // The first points share the smallest angle and so have equal voltages; a strict fall
            // is therefore not asked for, and 1e-9 absorbs rounding.
            for (int j = 2; j <= s.results.tmax[1]; ++j)
                EXPECT_LE(s.results.Udv[1][j], s.results.Udv[1][j - 1] + 1e-9) << "point " << j;
        }
    }
}

TEST_F(RegulationRun, UnreachableTargetEndsAfterTheHalvingLimit) {
    // At 0 degrees the scan's bracket is empty (lmin = lmax); a current just
    // below Igr at 30 degrees cannot be met there, yet the run ends.
    useCircuit(tcMost);
    start(5);
    // These currents lie below the bridge's Igr of 19.688 A. The check is that the curve ends with
    // a valid outcome, not what its numbers are.
    for (double I : {0.02, 0.5, 3.0, 19.0}) EXPECT_EQ(curveAt(I), Outcome::ok) << I;
}

TEST_F(RegulationRun, NonFiniteFactorsGiveTheInvalidDataTable) {
    // Without any resistance the factors divide by zero.
    for (const char* name : {"Ra", "Rt", "Rp", "R4"}) {
        s.MyColl.ChangeValue(*rowOfSymbol(name), "0");
    }
    // The zeros so far stand in the table texts; the run works from params, so they are loaded
    // before it is prepared.
    loadParameterVariables(s);
    setCircuitConstants(s.params);
    ASSERT_EQ(prepareRegulationRun(s), Outcome::invalid);
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[0]), "Неверные исходные данные !!!");
    EXPECT_EQ(s.table.CountCharacterStrings, 12);
    // The message stands under the regulation rulers.
    TableStore frame;
    // A frame written into a fresh store gives the expected rulers, so the comparison shows that
    // the message leaves slots -5 to -1 as the frame has them.
    regulation::writeRegulationTableFrame(frame);
    for (int slot = -5; slot <= -1; ++slot)
        EXPECT_EQ(s.table.StringsCharacter[slot], frame.StringsCharacter[slot]) << slot;
    // A leftover count of 7 makes the reset visible: with tmax at 0, loops over the points of the
    // curve read nothing stale.
    s.results.tmax[2] = 7;
    EXPECT_EQ(computeRegulationCurve(s, 2), Outcome::invalid);
    EXPECT_EQ(s.results.tmax[2], 0);
}

TEST_F(RegulationRun, CurrentDialogCheck) {
    CalculateFactors(s);
    const ValueRange range = regulationCurrentRange(s.factors);
    EXPECT_EQ(range.MinVal, 0.01);
    EXPECT_EQ(range.MaxVal, s.factors.Im);
    // Code 1 is a text that is not a number, code 2 a number outside 0.01 to Im. A leading blank
    // is accepted and a trailing one is not. 1e999 and 1e-999 are well formed but too large and
    // too small for a double, and count as out of range.
    struct Case {
        const char* text;
        int retcode; // 0 passes
    } cases[] = {{"5", 0},  {"0.01", 0}, {" 1480", 0}, {"1480", 0}, {"0.009", 2}, {"1480.01", 2},
                 {"-5", 2}, {"5 ", 1},   {"", 1},      {"2,5", 1},  {"1e999", 2}, {"1e-999", 2}};
    for (const Case& c : cases) {
        const auto fault = verifyRegulationCurrent(c.text, s.factors);
        EXPECT_EQ(fault ? fault->retcode : 0, c.retcode) << '"' << c.text << '"';
    }
    // The texts offered for the current can begin with a blank, so taking the value has to accept
    // one as the check does.
    takeRegulationCurrent(s, " 12.5");
    EXPECT_EQ(s.run.Idz, 12.5);
}

TEST_F(RegulationRun, ControlVoltagesOfTheCurve) {
    useCircuit(tcNul);
    start(5);
    ASSERT_EQ(computeRegulationCurve(s, 3), Outcome::ok);
    // The curve is already computed, so these voltages affect the control column and not the
    // angles.
    s.params.Uon = 10;
    s.params.Ucm = -5;
    writeControlVoltages(s, 3);
    const auto& r = s.results;
    ASSERT_EQ(s.table.CountCharacterStrings, r.tmax[3]);
    for (int p = 1; p <= r.tmax[3]; ++p) {
        // For point 2, at 10 degrees, 10 * cos 10 - 5 = 9.848 - 5 = 4.848, the number in the row
        // text below.
        EXPECT_DOUBLE_EQ(r.Uynp[3][p], 10 * std::cos(r.Alfa_[3][p] * kPi / 180) - 5);
        EXPECT_EQ(s.table.StringsCharacter[p], controlSystemRow(p, r.Uynp[3][p], r.Alfa_[3][p]));
    }
    EXPECT_EQ(cp866ToUtf8(s.table.StringsCharacter[2]),
              "│ 2 │        4.848          │        10             │");
    startGraphChoice(s);
    EXPECT_EQ(s.run.GraphSelect.main, gsRegul);
    EXPECT_EQ(s.run.Reverse, 0);
}

// --- Texts ---

TEST(RegulationTable, FrameRowAndCaptionBytes) {
    TableStore store;
    regulation::writeRegulationTableFrame(store);
    const char* frame[] = {"│   │                 │             │           │               │",
                           "┌───┬─────────────────┬─────────────┬───────────┬───────────────┐",
                           "│ № │ Угол управ.,гр. │ U преобр.,В │ U двиг.,В │ Макс.угол,гр. │",
                           "├───┼─────────────────┼─────────────┼───────────┼───────────────┤",
                           "└───┴─────────────────┴─────────────┴───────────┴───────────────┘"};
    // slot + 5 turns -5 to -1 into the index 0 to 4: the empty row, the top ruler, the headings,
    // the divider and the bottom ruler.
    for (int slot = -5; slot <= -1; ++slot) {
        EXPECT_EQ(store.StringsCharacter[slot], utf8ToCp866(frame[slot + 5])) << slot;
        EXPECT_EQ(store.StringsCharacter[slot].size(), 65u) << slot;
    }

    ResultArrays r;
    r.Alfa_[2][3] = 30.1;
    // Printed as 147.234: the surplus digit is cut, not rounded up to 147.235.
    r.Upr[2][3] = 147.2349;
    r.Udv[2][3] = -12.5;
    r.Amax_[2] = 164.84;
    const std::string row = regulation::regulationRow(r, 2, 3);
    EXPECT_EQ(row.size(), 65u);
    EXPECT_EQ(cp866ToUtf8(row),
              "│ 3 │       30.1      │   147.234   │  -12.5    │    164.84     │");

    // A current below 10 gets an extra blank in front, while 592 does not. The last case, a hair
    // under 1480, must still read 1480, so binary noise stays out of the caption.
    EXPECT_EQ(cp866ToUtf8(regulation::regulationCaption(9.8492)),
              "Регулировочная характеристика при Id =  9.8492 А");
    EXPECT_EQ(cp866ToUtf8(regulation::regulationCaption(592)),
              "Регулировочная характеристика при Id = 592 А");
    EXPECT_EQ(cp866ToUtf8(regulation::regulationCaption(0.01)),
              "Регулировочная характеристика при Id =  0.01 А");
    EXPECT_EQ(cp866ToUtf8(regulation::regulationCaption(1479.999999999999)),
              "Регулировочная характеристика при Id = 1480 А");
}

TEST(RegulationTable, HeaderAndQuestionTexts) {
    using namespace tolv::engine::regulation;
    EXPECT_EQ(cp866ToUtf8(headerTitleLine()),
              "РАСЧЕТ   РЕГУЛИРОВОЧНЫХ   ХАРАКТЕРИСТИК ДЛЯ ТОКОВ :");
    EXPECT_EQ(cp866ToUtf8(headerCurrentsLine(19.6882, 592, 1480)),
              "Iгр=  19.688 А, Iу= 592.000 А, Iп=1480.000 А.");
    EXPECT_EQ(cp866ToUtf8(headerAllCurrentsLine(5, 19.6882, 592, 1480)),
              "Id=   5     А, Id=Iгр=  19.688 А, Id=Iу= 592     А, Id=Iп=1480     А.");
    EXPECT_EQ(cp866ToUtf8(headerArgumentLine(gsAdjustFromAngle)),
              "Графическая зависимость от угла управления");
    EXPECT_EQ(cp866ToUtf8(headerArgumentLine(gsAdjustFromVoltage)),
              "Графическая зависимость от напряжения управления");
    EXPECT_EQ(cp866ToUtf8(headerComplectLine(0)), "для однокомплектного преобразователя.");
    EXPECT_EQ(cp866ToUtf8(headerComplectLine(1)), "для двухкомплектного преобразователя.");
    EXPECT_EQ(cp866ToUtf8(kindAdjustSheduleQuestion()),
              "На график вывести зависимость напряжения на двигателе...");
    EXPECT_EQ(cp866ToUtf8(fromAngleButtonText()), "от ~у~гла управления");
    EXPECT_EQ(cp866ToUtf8(fromVoltageButtonText()), "от ~н~апряжения управления");
    EXPECT_EQ(cp866ToUtf8(whatComplectQuestion()), "На график вывести зависимость для");
    EXPECT_EQ(cp866ToUtf8(oneComplectButtonText()), "однокомплектного преобразователя");
    EXPECT_EQ(cp866ToUtf8(twoComplectButtonText()), "двухкомплектного преобразователя");
    EXPECT_EQ(cp866ToUtf8(currentDialogTitle()), "Смена значения");
    EXPECT_EQ(cp866ToUtf8(currentDialogDescription()), "Задайте ток нагрузки");
    // In the short form a single digit before the point gets a leading blank, which the check of
    // the current accepts, so an offered text can be confirmed as it stands.
    EXPECT_EQ(currentStartText(100, 0.01, 1480), "100");
    EXPECT_EQ(currentStartText(12.5, 0.01, 1480), "12.5");
    EXPECT_EQ(currentStartText(0.01, 0.01, 1480), " 0.01");
    EXPECT_EQ(currentStartText(5, 0.01, 1480), " 5");
    // Where str2 would cut digits, the text that reads back as the current.
    EXPECT_EQ(currentStartText(5.12345, 0.01, 1480), "5.12345");
    EXPECT_EQ(currentStartText(1e-2 + 1e-9, 0.01, 1480), "0.01");
}
