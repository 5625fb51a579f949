#include <gtest/gtest.h>

#include <string>

#include "engine/parameter_set.h"
#include "engine/source_data.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::text::cp866ToUtf8;
using tolv::text::utf8ToCp866;

namespace {

constexpr TGraphSelect kOut{gsOut, 0};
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
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(got[i], cp(expected[i - 1]))
            << "line " << i << ": got \"" << cp866ToUtf8(got[i]) << "\"";
}

} // namespace

TEST(SourceData, TextVariantOfDefaultExternalRunAlignsColonsInColumn14) {
    SourceData lines;
    PrepareSourceData(lines, defaults(), kOut, false);
    const std::string expected[8] = {
        "Схема трёхфазная мостовая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.012 Ом,Kт=1.85,Ra=0.003 Ом",
        "Вентили      :U0=1 В,Rт=0.00021 Ом,\x7F=15 гр",
        "Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка     :Lя=0.001 Гн,Rя=0.009 Ом,Iу=592 А,Kп=2.5",
        "",
        "",
        "",
    };
    expectLines(lines, expected);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(lines[i].find(':'), 13u) << "line " << i;
}

TEST(SourceData, TextVariantOfRegulationAgainstControlVoltageHasSevenLines) {
    SourceData lines;
    Parameters p = defaults();
    p.TypeCirCuit = tcNul;
    PrepareSourceData(lines, p, kRegulFromVoltage, false);
    const std::string expected[8] = {
        "Схема трёхфазная нулевая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.012 Ом,Kт=1.85,Ra=0.003 Ом",
        "Вентили      :U0=1 В,Rт=0.00021 Ом,\x7F=15 гр",
        "Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка     :Lя=0.001 Гн,Rя=0.009 Ом,Iу=592 А,Kп=2.5",
        "Система управления:Uсм=-10 В,Uоп max=10 В,",
        " косинусоидальное опорное напряжение .",
        "",
    };
    expectLines(lines, expected);
    // The symbol is the single byte 7Fh, not a letter.
    EXPECT_NE(lines[3].find('\x7F'), std::string::npos);
}

TEST(SourceData, GraphScreenVariantJoinsValvesWithReactorAndControlSystemLines) {
    SourceData lines;
    Parameters p = defaults();
    p.TypeBasicVoltage = tvPila;
    PrepareSourceData(lines, p, kRegulFromVoltage, true);
    // Line 5 is the control-system line joined with the reference line, cut at 80.
    const std::string controlSystem =
        "Система управления:Uсм=-10 В,Uоп max=10 В, пилообразное опорное напряжение .";
    const std::string expected[8] = {
        "Схема трёхфазная мостовая",
        "Трансформатор:U1=220 В,Pxx=800 Вт,Xa=0.012 Ом,Kт=1.85,Ra=0.003 Ом",
        "Вентили:U0=1 В,Rт=0.00021 Ом,б=15 гр     Реактор:Lp=0.0023 Гн,Rp=0.0047 Ом",
        "Нагрузка:Lя=0.001 Гн,Rя=0.009 Ом,Iу=592 А,Kп=2.5",
        controlSystem,
        "",
        "",
        "",
    };
    expectLines(lines, expected);
    EXPECT_EQ(lines[3].find('\x7F'), std::string::npos);
}

TEST(SourceData, JoinedControlSystemLineIsCutAt80Characters) {
    SourceData lines;
    Parameters p = defaults();
    p.Ucm = -2.125; // wider numbers make the joined line overflow
    p.Uon = 17.875;
    PrepareSourceData(lines, p, kRegulFromVoltage, true);
    const std::string full =
        cp("Система управления:Uсм=-2.125 В,Uоп max=17.875 В, косинусоидальное "
           "опорное напряжение .");
    ASSERT_GT(full.size(), 80u);
    EXPECT_EQ(lines[5], full.substr(0, 80));
}

TEST(SourceData, ControlSystemLinesOnlyForRegulationAgainstControlVoltage) {
    const TGraphSelect others[] = {{gsOut, 0},
                                   {gsEnerg, gsEnergFromU},
                                   {gsAdjust, gsAdjustFromAngle},
                                   {gsEnerg, gsAdjustFromVoltage}};
    for (TGraphSelect where : others) {
        SourceData lines;
        lines[6] = "left from before";
        lines[7] = "left from before";
        PrepareSourceData(lines, defaults(), where, false);
        EXPECT_EQ(lines[6], "") << int(where.main) << "/" << int(where.sub);
        EXPECT_EQ(lines[7], "") << int(where.main) << "/" << int(where.sub);
    }
}

TEST(SourceData, RebuildingTheTextVariantDoesNotMoveColonsAgain) {
    SourceData lines;
    PrepareSourceData(lines, defaults(), kOut, true);
    PrepareSourceData(lines, defaults(), kOut, false);
    PrepareSourceData(lines, defaults(), kOut, false);
    EXPECT_EQ(lines[4], cp("Реактор      :Lp=0.0023 Гн,Rp=0.0047 Ом"));
}

TEST(SourceData, UnknownCircuitCodeKeepsTheFirstLine) {
    SourceData lines;
    lines[1] = "kept";
    Parameters p = defaults();
    p.TypeCirCuit = 7;
    PrepareSourceData(lines, p, kOut, false);
    EXPECT_EQ(lines[1], "kept");
}

TEST(SourceData, ValvesAndReactorLineIsCutAt80Characters) {
    SourceData lines;
    Parameters p = defaults();
    p.U0 = 1.125;
    p.Rt = 0.00875;
    p.D2 = 15.125;
    p.Lp = 0.01875;
    p.Rp = 0.03125;
    PrepareSourceData(lines, p, kOut, true);
    const std::string full = cp("Вентили:U0=1.125 В,Rт=0.00875 Ом,б=15.125 гр     "
                                "Реактор:Lp=0.0187 Гн,Rp=0.0312 Ом");
    ASSERT_GT(full.size(), 80u);
    EXPECT_EQ(lines[3], full.substr(0, 80));
}
