/*
 * Follows given values from their defaults through the texts of the values dialog and back into
 * numbers. The numbers sit in s.run.zna from index 19, the texts in lines counted from 1, and
 * HowValues says how many of them count. chooseGivenKind loads defaults, offerGivenValues turns
 * numbers into texts, VerifyValues checks texts against the bounds for WhatGiven, and
 * acceptGivenValues or takeGivenValues turns them back into numbers. The bounds are read from the
 * state (Umax, am, or Igr and Im), so many cases set those fields directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/parameter_set.h"
#include "text/cp866.h"

using namespace tolv::engine;

namespace {

State bridgeDefaults() {
    State s;
    SetDefaultValues(s);
    return s;
}

// Copies the numbers out of zna, whose given values start at index 19; the default count of 5
// reads indices 19 to 23.
std::vector<double> given(const State& s, int count = 5) {
    std::vector<double> v;
    for (int k = 19; k < 19 + count; ++k) v.push_back(s.run.zna[k]);
    return v;
}

GivenTexts texts(std::initializer_list<const char*> lines) {
    GivenTexts t;
    int k = 1;
    for (const char* line : lines) t[k++] = line;
    return t;
}

std::string utf8(const std::string& s) {
    return tolv::text::cp866ToUtf8(s);
}

} // namespace

TEST(GivenDefaults, HalvedWhileAboveTheBound) {
    struct Case {
        GivenKind kind;
        double bound;
        std::vector<double> expected;
    };
    // Halving goes by magnitude and stops once the value is within the bound, the bound itself
    // included: at 7.5, 30 goes to 15 and then 7.5, and -30 to -7.5. At a bound of 10 the angle 12
    // becomes 6 while 8 stays.
    const Case cases[] = {
        {kGivenVoltages, 261.78, {30, -30, 15, -15, 0}},
        {kGivenVoltages, 20, {15, -15, 15, -15, 0}},
        {kGivenVoltages, 7.5, {7.5, -7.5, 7.5, -7.5, 0}},
        {kGivenAngles, 147.46, {30, 2, 12, 8, 23}},
        {kGivenAngles, 10, {7.5, 2, 6, 8, 23}},
        // A bound of 0 or less can never be reached by halving: the values become 0,
        // and the fifth value is never touched.
        {kGivenAngles, 0, {0, 0, 0, 0, 23}},
        {kGivenAngles, -3, {0, 0, 0, 0, 23}},
        {kGivenVoltages, -1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        State s = bridgeDefaults();
        // Both bounds get the same number, so the case holds whichever one the kind selects.
        s.factors.Umax = c.bound;
        s.factors.am = c.bound;
        loadDefaultGivenValues(s, c.kind);
        EXPECT_EQ(given(s), c.expected) << int(c.kind) << " bound " << c.bound;
    }
}

TEST(GivenDefaults, LoadedOnlyWhenTheKindChanges) {
    State s = bridgeDefaults();
    EXPECT_EQ(s.run.WhatGiven, GivenKind::none);
    // 99 is in neither default set, so it shows whether the defaults were loaded over it or the
    // values were left alone.
    s.run.zna[19] = 99;
    EXPECT_TRUE(chooseGivenKind(s, kGivenVoltages)); // 0 at start-up differs
    EXPECT_EQ(given(s), (std::vector<double>{30, -30, 15, -15, 0}));
    s.run.zna[19] = 99;
    // The same kind again keeps what is there, so values entered for one run survive to the next
    // run of that kind.
    EXPECT_FALSE(chooseGivenKind(s, kGivenVoltages));
    EXPECT_EQ(s.run.zna[19], 99);
    EXPECT_TRUE(chooseGivenKind(s, kGivenAngles));
    EXPECT_EQ(s.run.WhatGiven, kGivenAngles);
    EXPECT_EQ(given(s), (std::vector<double>{30, 2, 12, 8, 23}));
    // After the fixed-current energy run the next voltage or angle run reloads.
    s.run.WhatGiven = kGivenCurrent;
    s.run.zna[19] = 99;
    EXPECT_TRUE(chooseGivenKind(s, kGivenAngles));
    EXPECT_EQ(s.run.zna[19], 30);
}

TEST(GivenCheck, FirstFailingLineIsReported) {
    State s = bridgeDefaults(); // Umax 261.78..., am 147.46...
    s.run.HowValues = 3;
    using K = GivenValueFault::Kind;
    // An empty fault means the lines are accepted, and the line number is then not compared.
    struct Case {
        GivenKind kind;
        GivenTexts lines;
        std::optional<K> fault;
        int line;
    };
    const Case cases[] = {
        {kGivenVoltages, texts({"30", " -30", "15"}), std::nullopt, 0},
        {kGivenVoltages, texts({"30", "2,5", "999"}), K::InvalidCharacter, 2},
        {kGivenVoltages, texts({"30", "", "15"}), K::InvalidCharacter, 2},
        {kGivenVoltages, texts({"30 ", "15", "0"}), K::InvalidCharacter, 1},
        {kGivenVoltages, texts({"15", "-262", "x"}), K::OutOfRange, 2},
        {kGivenVoltages, texts({"261.78", "-261.78", "0"}), std::nullopt, 0},
        {kGivenAngles, texts({"147", "-147", "0"}), std::nullopt, 0},
        {kGivenAngles, texts({"30", "20", "148"}), K::OutOfRange, 3},
        // A number no double holds is beyond the range, not an invalid character.
        {kGivenVoltages, texts({"30", "1e999", "x"}), K::OutOfRange, 2},
        {kGivenAngles, texts({"-1e-999", "20", "x"}), K::OutOfRange, 1},
        {kGivenAngles, texts({"0e999", "1e-300", "-0"}), std::nullopt, 0},
        // Values beyond HowValues are not looked at.
        {kGivenAngles, texts({"1", "2", "3", "x", "999"}), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        s.run.WhatGiven = c.kind;
        auto fault = VerifyValues(s, c.lines);
        // Both sides must agree on whether there is a fault before either optional is read below.
        ASSERT_EQ(fault.has_value(), c.fault.has_value()) << c.lines[1] << "," << c.lines[2];
        if (!fault) continue;
        EXPECT_EQ(fault->kind, *c.fault);
        EXPECT_EQ(fault->line, c.line);
    }
}

TEST(GivenCheck, CurrentWithinBoundaryAndOverloadCurrent) {
    State s = bridgeDefaults();
    s.run.WhatGiven = kGivenCurrent;
    s.run.HowValues = 1;
    // Igr is the lower bound for a given current. It is a working value rather than a factor, so
    // it is set by hand here.
    s.work.Igr = 47.5;
    // Both ends belong to the range: 47.5 and 1480 pass, 47.4 and 1480.01 do not. Unlike voltages
    // and angles, the range is not mirrored, so -600 is refused.
    for (auto [text, ok] : {std::pair{"47.5", true},
                            {"1480", true},
                            {"600", true},
                            {"47.4", false},
                            {"1480.01", false},
                            {"-600", false}}) {
        auto fault = VerifyValues(s, texts({text}));
        EXPECT_EQ(!fault.has_value(), ok) << text;
        if (fault) {
            EXPECT_EQ(fault->Min, 47.5);
            EXPECT_EQ(fault->Max, s.factors.Im);
        }
    }
}

TEST(GivenCheck, BoundsThatAreNotNumbersAdmitNothing) {
    State s = bridgeDefaults();
    s.run.WhatGiven = kGivenVoltages;
    s.run.HowValues = 1;
    // Every ordered comparison with NaN is false, so a check that only asked whether the value
    // lies below Min or above Max would let the 0 through.
    s.factors.Umax = std::nan("");
    EXPECT_TRUE(VerifyValues(s, texts({"0"})).has_value());
}

TEST(GivenCheck, MessageTexts) {
    State s = bridgeDefaults();
    s.run.WhatGiven = kGivenVoltages;
    s.run.HowValues = 2;
    auto fault = VerifyValues(s, texts({"0", "300"}));
    ASSERT_TRUE(fault);
    // A range fault gives three lines: the line number, the lead-in and the bounds. An invalid
    // character gives only the first kind of line, as the next case shows.
    const std::vector<std::string> lines = faultLines(*fault);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(utf8(lines[0]), "Недопустимое значение в строке 2");
    EXPECT_EQ(utf8(lines[1]), "Значение должно быть");
    // All six decimals of the bound survive.
    EXPECT_EQ(utf8(lines[2]), "между -261.781278 и 261.781278 !");

    auto bad = VerifyValues(s, texts({"1", "1.5.1"}));
    ASSERT_TRUE(bad);
    EXPECT_EQ(faultLines(*bad),
              std::vector<std::string>{tolv::text::utf8ToCp866("Недопустимый символ в строке 2")});

    s.run.WhatGiven = kGivenAngles;
    s.factors.am = 30;
    auto angle = VerifyValues(s, texts({"31", "0"}));
    ASSERT_TRUE(angle);
    // A whole bound is written without decimals or a trailing point, so 30 does not become
    // 30.000000.
    EXPECT_EQ(utf8(faultLines(*angle)[2]), "между -30 и 30 !");
    EXPECT_EQ(utf8(valueErrorTitle()), "Ошибка");
}

TEST(GivenAccept, SortedDescendingAndNormalised) {
    State s = bridgeDefaults();
    s.run.WhatGiven = kGivenVoltages;
    s.run.HowValues = 3;
    acceptGivenValues(s, texts({"15", "-30", "30"}));
    EXPECT_EQ(given(s, 3), (std::vector<double>{30, 15, -30}));
    EXPECT_EQ(s.run.Znachs[1], "30");
    EXPECT_EQ(s.run.Znachs[2], "15");
    EXPECT_EQ(s.run.Znachs[3], "-30");
    EXPECT_EQ(givenValuesLine(s.run), " 30, 15, -30.");

    s.run.HowValues = 5;
    // Equal values are both kept: 2.5 is given twice and appears twice in the result.
    acceptGivenValues(s, texts({"2.5", "0", "100", "2.5", "-0.0004"}));
    EXPECT_EQ(given(s), (std::vector<double>{100, 2.5, 2.5, 0, -0.0004}));
    EXPECT_EQ(s.run.Znachs[1], "100");
    // "-0" would run -0 instead of the value given: the text that reads back.
    EXPECT_EQ(s.run.Znachs[5], "-0.0004");
}

TEST(GivenAccept, NormalisedTexts) {
    // At most three decimals are kept and trailing zeros dropped. The whole part with its sign
    // takes at least two characters, so 2.5 and 0 get a leading space while 30 and -15 do not.
    // Large values are written out without an exponent.
    const std::pair<double, const char*> cases[] = {{30, "30"},
                                                    {2.5, " 2.5"},
                                                    {-15, "-15"},
                                                    {0, " 0"},
                                                    {100, "100"},
                                                    {0.1234, " 0.123"},
                                                    {-0.0004, "-0"},
                                                    {1e6, "1000000"},
                                                    {-261.78, "-261.78"},
                                                    {12.25, "12.25"},
                                                    {-12345678, "-12345678"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(normalisedValueText(value), text) << value;
}

TEST(GivenAccept, OfferedAndTakenBack) {
    State s = bridgeDefaults();
    s.run.HowValues = 3;
    offerGivenValues(s);
    EXPECT_EQ(s.run.Znachs[1], " 30.00");
    EXPECT_EQ(s.run.Znachs[2], "-30.00");
    EXPECT_EQ(s.run.Znachs[3], " 15.00");
    s.run.Znachs[2] = " 2.5";
    takeGivenValues(s.run);
    // Taking the texts back keeps their order: 2.5 stays between 30 and 15, where
    // acceptGivenValues would have sorted it to the end.
    EXPECT_EQ(given(s, 3), (std::vector<double>{30, 2.5, 15}));
}

// What the values dialog offers and writes back reads back as the value last
// used, and passes the dialog's own check.
TEST(GivenAccept, OfferedTextsReadBackAndPassTheirCheck) {
    State s = bridgeDefaults();
    // Umax = 3.476954 V.
    s.params.U1 = 30, s.params.U0 = 9.99;
    // Umax has to be derived again from the new U1 and U0 before the defaults are loaded, because
    // loading halves them against it.
    CalculateFactors(s);
    ASSERT_NEAR(s.factors.Umax, 3.476954, 1e-6);
    chooseGivenKind(s, kGivenVoltages);
    struct Case {
        double value;
        const char* offered;  // the start text of the next run
        const char* accepted; // the text OK writes back
    } cases[] = {
        // Beyond Umax (the parameters changed since): the bound, cut within it.
        {30, "3.476953", "3.476953"},
        {-30, "-3.47695", "-3.47695"},
        {3.476, " 3.476", " 3.476"},
        {3.4765, "3.4765", "3.4765"},
        {0.125, " 0.125", " 0.125"},
        {-0.0004, "-0.0004", "-0.0004"},
        {1e-9, "1e-09", "1e-09"},
        // 30 halved ten times needs 11 characters: the nearest of 8 within 3.476954.
        {30.0 / 1024, "0.029297", "0.029297"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        s.run.HowValues = 1;
        // The number is stored directly, past the dialog's check, so that values beyond the bound,
        // such as 30 against 3.476954, also reach offerGivenValues.
        s.run.zna[19] = c.value;
        offerGivenValues(s);
        EXPECT_EQ(s.run.Znachs[1], c.offered);
        EXPECT_FALSE(VerifyValues(s, s.run.Znachs).has_value());
        acceptGivenValues(s, s.run.Znachs);
        EXPECT_EQ(s.run.Znachs[1], c.accepted);
        takeGivenValues(s.run);
        // Exact return is asked only where it is possible. A value beyond Umax was replaced by the
        // bound, and a text of 8 characters may be rounded: 30/1024 is 0.029296875 but is offered
        // as 0.029297.
        const bool within = std::fabs(c.value) <= s.factors.Umax;
        if (within && std::string(c.offered).size() <= 7) {
            EXPECT_EQ(s.run.zna[19], c.value);
        }
    }
    // A value at the bound whose nearest text rounds beyond it is cut toward zero.
    s.params.U0 = 1;
    CalculateFactors(s);
    // Set after CalculateFactors, which derives Umax and would overwrite it. Offered as 0.029297,
    // the value would exceed this bound and fail the check below.
    s.factors.Umax = 0.0292965;
    s.run.zna[19] = 0.0292965;
    offerGivenValues(s);
    EXPECT_EQ(s.run.Znachs[1], "0.029296");
    EXPECT_FALSE(VerifyValues(s, s.run.Znachs).has_value());
}

// The count chooses singular or plural in the title, and a single value gets a label without a
// number. The label for 3 has a shorter ending and a second space, which keeps it as long as the
// others.
TEST(GivenDialogTexts, TitlesAndLabels) {
    EXPECT_EQ(utf8(changeValuesTitle(kGivenVoltages, 3)), "Введите значения напряжений");
    EXPECT_EQ(utf8(changeValuesTitle(kGivenAngles, 2)), "Введите значения углов");
    EXPECT_EQ(utf8(changeValuesTitle(kGivenVoltages, 1)), "Введите значение напряжения");
    EXPECT_EQ(utf8(changeValuesTitle(kGivenAngles, 1)), "Введите значение угла");
    EXPECT_EQ(utf8(changeValuesTitle(kGivenCurrent, 1)), "Введите значение тока");
    EXPECT_EQ(utf8(changeValuesLabel(1, 1)), "Значение : ");
    EXPECT_EQ(utf8(changeValuesLabel(1, 3)), "~1~-ое значение :");
    EXPECT_EQ(utf8(changeValuesLabel(3, 3)), "~3~-е  значение :");
    EXPECT_EQ(utf8(changeValuesLabel(5, 5)), "~5~-ое значение :");
}

// Data whose range holds no value: every value is refused, and the message says
// that nothing can be given and which bound is at fault, instead of naming a
// range "between 344.77 and -344.77".
TEST(GivenCheck, RangeThatAdmitsNothing) {
    struct Case {
        GivenKind kind;
        double bound, Igr, Im;
        const char* reason;
    } cases[] = {
        {kGivenVoltages, -344.77, 0, 0, "Umax = -344.77 < 0 !"},
        {kGivenVoltages, std::nan(""), 0, 0, "Umax не число !"},
        {kGivenAngles, -0.5, 0, 0, "am = -0.5 < 0 !"},
        {kGivenCurrent, 0, 20, 10, "Igr = 20 > Im = 10 !"},
        {kGivenCurrent, 0, std::nan(""), 10, "Igr или Im не число !"},
    };
    // A negative bound turns the symmetric range inside out: for -0.5 the lower end is 0.5 and the
    // upper end -0.5. For a current the same happens when Igr exceeds Im, as with 20 and 10.
    for (const Case& c : cases) {
        State s = bridgeDefaults();
        s.run.WhatGiven = c.kind;
        s.run.HowValues = 1;
        s.factors.Umax = c.bound, s.factors.am = c.bound;
        s.work.Igr = c.Igr, s.factors.Im = c.Im;
        // Zero and both signs are tried, since 0 is the value that any symmetric range with a
        // bound of 0 or more would admit.
        for (const char* value : {"0", "15", "-15"}) {
            auto fault = VerifyValues(s, texts({value}));
            ASSERT_TRUE(fault) << c.reason << " " << value;
            EXPECT_TRUE(fault->admitsNothing());
            const std::vector<std::string> lines = faultLines(*fault);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(utf8(lines[0]), "Недопустимое значение в строке 1");
            EXPECT_EQ(utf8(lines[1]), "При этих данных допустимых значений нет:");
            EXPECT_EQ(utf8(lines[2]), c.reason);
        }
    }
    // A bound of 0 still admits 0, and the range is named as usual.
    State s = bridgeDefaults();
    s.run.WhatGiven = kGivenVoltages;
    s.run.HowValues = 1;
    s.factors.Umax = 0;
    EXPECT_FALSE(VerifyValues(s, texts({"0"})));
    auto fault = VerifyValues(s, texts({"1"}));
    ASSERT_TRUE(fault);
    EXPECT_FALSE(fault->admitsNothing());
    EXPECT_EQ(utf8(faultLines(*fault)[2]), "между 0 и 0 !");
}
