/*
 * Checks the parameter table at three levels: how a value text becomes a number, what the default
 * rows hold byte for byte, and which range and symbol belong to a row. Two of the tests start from
 * SetDefaultValues, which fills the rows of MyColl and also the variables in params and the run
 * settings, so a reset has to bring back both. Expected texts are written in UTF-8 and converted
 * to CP866, the encoding of the rows, before they are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/parameter_set.h"
#include "engine/state.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::text::utf8ToCp866;

TEST(ParamTable, GetRealValueReadsTheValueText) {
    // A text counts as a whole or gives 0: 1,5 is not read as 1, nor 1e as 1. Blanks on either
    // side, a leading plus and a missing digit before or after the point are accepted.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"220    ", 220}, {"-10    ", -10}, {"0.00021", 0.00021},
                 {" 5", 5},        {"───────", 0},   {"", 0},
                 {"1,5", 0},       {"1e2", 100},     {"-.5", -0.5},
                 {"5.", 5},        {"1e", 0},        {"+3", 3}};
    for (const Case& c : cases) {
        TMyColl coll;
        coll.insert({"n", "a", "d", utf8ToCp866(c.text), "П"});
        EXPECT_DOUBLE_EQ(coll.GetRealValue(0), c.expected) << c.text;
    }
}

TEST(ParamTable, DefaultTableIsExact) {
    State s;
    SetDefaultValues(s);
    ASSERT_EQ(s.MyColl.count(), 22);
    struct Row {
        int index;
        const char *name, *abbrev, *dim, *value, *flag;
    } rows[] = {
        {0, " ", " ", " ", " ", " "},
        {1, "────── Параметры трансформатора─────", "───────", "──", "───────", "З"},
        {2, "Первичное напряжение ( фазное )     ", "U1     ", "В ", "220    ", "П"},
        {3, "Потери холостого хода               ", "Рxx    ", "Вт", "800    ", "П"},
        {10, "Минимальный угол пред. на выключение", "\x7f      ", "гр", "15     ", "П"},
        {19, "────── Параметры системы управления ", "───────", "──", "───────", "З"},
        {21, "Напряжение опорное максимальное     ", "Uоп max", "В ", "10     ", "П"},
    };
    for (const Row& r : rows) {
        const TParamStr& row = s.MyColl.at(r.index);
        EXPECT_EQ(row.Name, utf8ToCp866(r.name)) << r.index;
        EXPECT_EQ(row.Abbrev, utf8ToCp866(r.abbrev)) << r.index;
        EXPECT_EQ(row.Dimension, utf8ToCp866(r.dim)) << r.index;
        EXPECT_EQ(row.Value, utf8ToCp866(r.value)) << r.index;
        EXPECT_EQ(row.Flag, utf8ToCp866(r.flag)) << r.index;
    }
    // "Рxx": Cyrillic Р, Latin xx.
    EXPECT_EQ(static_cast<unsigned char>(s.MyColl.at(3).Abbrev[0]), 0x90);
    EXPECT_EQ(s.MyColl.at(3).Abbrev[1], 'x');
    for (int i = 0; i < 22; ++i) {
        // CP866 takes one byte per character, so the byte count is the column width: 36 for names
        // and 7 for values, padding included. Row 0 holds single blanks.
        EXPECT_EQ(s.MyColl.at(i).Name.size(), i == 0 ? 1u : 36u) << i;
        EXPECT_EQ(s.MyColl.at(i).Value.size(), i == 0 ? 1u : 7u) << i;
    }
}

TEST(ParamTable, ResetReplacesEveryRowAndSetsBridgeConstants) {
    State s;
    SetDefaultValues(s);
    // The new text is stored without padding, so the later check for 1.85 with three blanks shows
    // that the reset rewrites the text of the row.
    s.MyColl.ChangeValue(5, "2");
    EXPECT_EQ(s.MyColl.at(5).Value, "2");
    EXPECT_EQ(s.MyColl.at(5).Abbrev, utf8ToCp866("Kт     "));
    // The zero circuit and the raised change flag give the reset something to undo; without them
    // the bridge checks below would pass on a reset that left both alone.
    s.params.TypeCirCuit = tcNul;
    setCircuitConstants(s.params);
    s.DataChanged = true;
    SetDefaultValues(s);
    EXPECT_EQ(s.MyColl.count(), 22);
    EXPECT_EQ(s.MyColl.at(5).Value, "1.85   ");
    EXPECT_EQ(s.params.TypeCirCuit, tcMost);
    EXPECT_EQ(s.params.n, 2);
    EXPECT_EQ(s.params.m, 6);
    EXPECT_DOUBLE_EQ(s.params.k1, 2.34);
    EXPECT_DOUBLE_EQ(s.params.k3, std::sqrt(6.0));
    EXPECT_FALSE(s.DataChanged);
    EXPECT_EQ(s.run.zna[19], 30);
    EXPECT_EQ(s.run.zna[20], -30);
    EXPECT_EQ(s.run.zna[23], 0);
    EXPECT_EQ(s.run.HowPoints, 25);
    EXPECT_EQ(s.run.HowValues, 3);
    EXPECT_EQ(s.run.Idz, 100);
    EXPECT_DOUBLE_EQ(s.params.U1, 220);
    EXPECT_DOUBLE_EQ(s.params.Ucm, -10);
}

TEST(ParamTable, ControlVoltageRule) {
    Parameters p;
    // The magnitudes may add up to 20 at most: 10 + 10 passes and 10.5 + 10 = 20.5 does not.
    p.Ucm = -10, p.Uon = 10;
    EXPECT_TRUE(controlVoltagesAgree(p));
    p.Uon = 10.5;
    EXPECT_FALSE(controlVoltagesAgree(p));
}

// The accepted range of every parameter row, written out here rather than taken
// from the table it checks: the sweeps draw their bounds from rangeOfRow itself.
TEST(ParamTable, EachParameterRowAcceptsItsOwnRange) {
    struct Case {
        int row;
        const char* symbol;
        double min, max;
    } cases[] = {
        {2, "U1", -999.99, 999.99}, {3, "Pxx", 0, 999.99}, {4, "Xa", 0, 9.9999},
        {5, "Ktr", 0, 9.9999},      {6, "Ra", 0, 9.9999},  {8, "U0", 0, 9.99},
        {9, "Rt", 0, 9.9999},       {10, "D2", 0, 99.9},   {12, "Lp", 0, 9.9999},
        {13, "Rp", 0, 9.9999},      {15, "L4", 0, 9.9999}, {16, "R4", 0, 9.9999},
        {17, "Ip", 0, 9999},        {18, "K2", 0, 99.99},  {20, "Ucm", -20, 20},
        {21, "Uon", -20, 20},
    };
    // A parameter row added to or dropped from kParameterRows without a matching case here stops
    // the build.
    static_assert(std::size(cases) == std::size(kParameterRows));
    for (const Case& c : cases) {
        const std::optional<ValueRange> range = rangeOfRow(c.row);
        ASSERT_TRUE(range) << c.row;
        EXPECT_EQ(range->MinVal, c.min) << c.row;
        EXPECT_EQ(range->MaxVal, c.max) << c.row;
        EXPECT_EQ(symbolOfRow(c.row), c.symbol) << c.row;
        // Symbol and row number must lead to each other, since a row can be looked up by its
        // symbol before its value is changed.
        EXPECT_EQ(rowOfSymbol(c.symbol), c.row) << c.symbol;
    }
    // The title and group rows take no value.
    for (int row : {0, 1, 7, 11, 14, 19, 22}) EXPECT_FALSE(rangeOfRow(row)) << row;
}
