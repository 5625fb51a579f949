#include <gtest/gtest.h>

#include <string>

#include "engine/parameter_set.h"
#include "engine/source_data.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::text::cp866ToUtf8;
using tolv::text::utf8ToCp866;

namespace {

constexpr TGraphSelect kOut{gsOut, {}};
constexpr TGraphSelect kRegulFromVoltage{gsAdjust, gsAdjustFromVoltage};

Parameters defaults() {
    State s;
    SetDefaultValues(s);
    return s.params;
}

// Expected lines are written in UTF-8 with "\x7F" spelled out where the symbol stands.
std::string cp(const std::string& utf8) {
    return utf8ToCp866(utf8);
}

void expectLines(const SourceData& got, const std::string (&expected)[8]) {
    for (int i = 9; i <= 10; ++i) EXPECT_EQ(got[i], "") << "line " << i;
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(got[i], cp(expected[i - 1]))
            << "line " << i << ": got \"" << cp866ToUtf8(got[i]) << "\"";
}

} // namespace

// Every value reads as in the parameter table (0.0121, not 0.012 as the column of
// width 5 would cut it), and the transformer line, 67 characters then, is broken
// after a comma to fit the 65 columns of the dialog.
TEST(SourceData, TextVariantOfDefaultExternalRunAlignsColonsInColumn14) {
    SourceData lines;
    PrepareSourceData(lines, defaults(), kOut, false);
    const std::string expected[8] = {
        "Схема трёхфазная мостовая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.0121 Ом,Kт=1.85,",
        "              Ra=0.0039 Ом",
        "Вентили      :U0=1 В,Rт=0.00021 Ом,\x7F=15 гр",
        "Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка     :Lя=0.00181 Гн,Rя=0.0099 Ом,Iу=592 А,Kп=2.5",
        "",
        "",
    };
    expectLines(lines, expected);
    for (int i : {2, 4, 5, 6}) EXPECT_EQ(lines[i].find(':'), 13u) << "line " << i;
}

TEST(SourceData, TextVariantOfRegulationAgainstControlVoltageHasSevenLines) {
    SourceData lines;
    Parameters p = defaults();
    p.TypeCirCuit = tcNul;
    PrepareSourceData(lines, p, kRegulFromVoltage, false);
    const std::string expected[8] = {
        "Схема трёхфазная нулевая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.0121 Ом,Kт=1.85,",
        "              Ra=0.0039 Ом",
        "Вентили      :U0=1 В,Rт=0.00021 Ом,\x7F=15 гр",
        "Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка     :Lя=0.00181 Гн,Rя=0.0099 Ом,Iу=592 А,Kп=2.5",
        "Система управления:Uсм=-10 В,Uоп max=10 В,",
        " косинусоидальное опорное напряжение .",
    };
    expectLines(lines, expected);
    // The symbol is the single byte 7Fh, not a letter.
    EXPECT_NE(lines[4].find('\x7F'), std::string::npos);
}

TEST(SourceData, GraphScreenVariantJoinsValvesWithReactorAndControlSystemLines) {
    SourceData lines;
    Parameters p = defaults();
    p.TypeBasicVoltage = tvPila;
    PrepareSourceData(lines, p, kRegulFromVoltage, true);
    // Line 5 is the control-system line joined with the reference line.
    const std::string controlSystem =
        "Система управления:Uсм=-10 В,Uоп max=10 В, пилообразное опорное напряжение .";
    const std::string expected[8] = {
        "Схема трёхфазная мостовая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.0121 Ом,Kт=1.85,Ra=0.0039 Ом",
        "Вентили:U0=1 В,Rт=0.00021 Ом,б=15 гр     Реактор:Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка:Lя=0.00181 Гн,Rя=0.0099 Ом,Iу=592 А,Kп=2.5",
        controlSystem,
        "",
        "",
        "",
    };
    expectLines(lines, expected);
    EXPECT_EQ(lines[3].find('\x7F'), std::string::npos);
}

// Lines that would not fit 80 characters joined stay apart: no word is cut.
TEST(SourceData, GraphScreenJoinsOnlyWhatFitsTheWidth) {
    SourceData lines;
    Parameters p = defaults();
    p.Ucm = -2.125; // wider numbers make the joined lines overflow
    p.Uon = 17.875;
    p.U0 = 1.125;
    p.Rt = 0.00875;
    p.D2 = 15.125;
    p.Lp = 0.01875;
    p.Rp = 0.03125;
    PrepareSourceData(lines, p, kRegulFromVoltage, true);
    const std::string expected[8] = {
        "Схема трёхфазная мостовая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.0121 Ом,Kт=1.85,Ra=0.0039 Ом",
        "Вентили:U0=1.125 В,Rт=0.00875 Ом,б=15.125 гр",
        "Реактор:Lp=0.01875 Гн,Rp=0.03125 Ом",
        "Нагрузка:Lя=0.00181 Гн,Rя=0.0099 Ом,Iу=592 А,Kп=2.5",
        "Система управления:Uсм=-2.125 В,Uоп max=17.875 В,",
        " косинусоидальное опорное напряжение .",
        "",
    };
    expectLines(lines, expected);
}

// Whatever the values (the longest texts of every row, and the texts the columns
// would cut), each line fits its width, and every value reads back as it is.
TEST(SourceData, EveryValueReadsBackAndEveryLineFits) {
    const double longest[16] = {-999.99, 999.99, 9.9999, 9.9999, 9.9999, 9.99,  9.9999, 99.9,
                                9.9999,  9.9999, 9.9999, 9.9999, 9999,   99.99, -9.999, 9.999};
    Parameters p = defaults();
    double* fields[16] = {&p.U1, &p.Pxx, &p.Xa, &p.Ktr, &p.Ra, &p.U0, &p.Rt,  &p.D2,
                          &p.Lp, &p.Rp,  &p.L4, &p.R4,  &p.Ip, &p.K2, &p.Ucm, &p.Uon};
    for (int i = 0; i < 16; ++i) *fields[i] = longest[i];
    for (bool graph : {false, true}) {
        SourceData lines;
        PrepareSourceData(lines, p, kRegulFromVoltage, graph);
        std::string all;
        for (int i = 1; i <= 10; ++i) {
            EXPECT_LE(lines[i].size(), graph ? kSourceLineLength : kSourceTextWidth) << i;
            all += lines[i] + "\n";
        }
        for (const char* shown : {"-999.99", "999.99", "9.9999", "99.9", "9999", "99.99", "-9.999"})
            EXPECT_NE(all.find(shown), std::string::npos) << shown << "\n" << cp866ToUtf8(all);
        EXPECT_NE(all.find(cp(" опорное напряжение .")), std::string::npos);
    }
}

TEST(SourceData, ControlSystemLinesOnlyForRegulationAgainstControlVoltage) {
    const TGraphSelect others[] = {{gsOut, {}},
                                   {gsEnerg, gsEnergFromU},
                                   {gsAdjust, gsAdjustFromAngle},
                                   {gsEnerg, gsAdjustFromVoltage}};
    for (TGraphSelect where : others) {
        SourceData lines;
        lines[6] = "left from before";
        lines[7] = "left from before";
        PrepareSourceData(lines, defaults(), where, false);
        // Six lines (the transformer line takes two), the rest emptied.
        EXPECT_EQ(lines[6].find(cp("Нагрузка")), 0u)
            << int(where.main) << "/" << int(where.sub.code());
        for (int i = 7; i <= 10; ++i)
            EXPECT_EQ(lines[i], "")
                << int(where.main) << "/" << int(where.sub.code()) << " line " << i;
    }
}

TEST(SourceData, RebuildingTheTextVariantDoesNotMoveColonsAgain) {
    SourceData lines;
    PrepareSourceData(lines, defaults(), kOut, true);
    PrepareSourceData(lines, defaults(), kOut, false);
    PrepareSourceData(lines, defaults(), kOut, false);
    EXPECT_EQ(lines[5], cp("Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом"));
}

TEST(SourceData, UnknownCircuitCodeKeepsTheFirstLine) {
    SourceData lines;
    lines[1] = "kept";
    Parameters p = defaults();
    p.TypeCirCuit = static_cast<CircuitType>(7); // as a stored file may hold it
    PrepareSourceData(lines, p, kOut, false);
    EXPECT_EQ(lines[1], "kept");
}
