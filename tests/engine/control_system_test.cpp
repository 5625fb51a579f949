#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/angle_table.h"
#include "engine/control_system.h"
#include "engine/parameter_set.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::text::cp866ToUtf8;

namespace {

State bridgeDefaults() {
    State s;
    SetDefaultValues(s);
    return s;
}

std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

} // namespace

TEST(ControlVoltage, BothReferenceShapes) {
    Parameters p;
    p.Uon = 10, p.Ucm = -10;
    struct Case {
        BasicVoltage shape;
        double alpha, expected;
    };
    const Case cases[] = {
        {tvCos, 60, -5},   {tvPila, 60, -6.666666666666667},
        {tvCos, 0, 0},     {tvPila, 0, 0},
        {tvCos, 180, -20}, {tvPila, 180, -20},
        {tvCos, 90, -10},  {tvPila, 90, -10},
        {tvPila, 45, -5},  {tvCos, 120, -15},
    };
    for (const Case& c : cases) {
        p.TypeBasicVoltage = c.shape;
        EXPECT_NEAR(controlVoltage(p, c.alpha), c.expected, 1e-12)
            << "shape " << int(c.shape) << " at " << c.alpha;
    }
}

TEST(GivenVoltageAngles, BridgeDefaults) {
    State s = bridgeDefaults();
    s.run.HowValues = 5;
    const double voltages[] = {30, 15, 0, -15, -30};
    const double angles[] = {80.383, 83.503, 86.603, 89.693, 92.783};
    for (int k = 0; k < 5; ++k) s.run.zna[19 + k] = voltages[k];
    givenVoltageAngles(s);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(s.results.a_[19 + k], angles[k], 5e-4) << voltages[k];
        EXPECT_NEAR(s.results.Ca_[19 + k], std::cos(angles[k] * M_PI / 180), 1e-5);
    }

    s.run.HowValues = 1;
    s.run.zna[19] = 100;
    givenVoltageAngles(s);
    EXPECT_NEAR(s.results.a_[19], 65.253, 5e-4);
    EXPECT_NEAR(s.results.Ca_[19], 0.41862, 5e-6);
}

TEST(GivenVoltageAngles, AtTheLimitsTheAngleIsClamped) {
    State s = bridgeDefaults();
    s.run.HowValues = 2;
    s.run.zna[19] = s.factors.Umax; // cosine 1.0000000000000002 in double precision
    // This voltage puts the cosine far below -1, where the arc cosine is not a number. The clamp
    // must give exactly 180 here, as it gives exactly 0 for the rounding excess above 1.
    s.run.zna[20] = -2 * s.factors.Ud;
    givenVoltageAngles(s);
    EXPECT_EQ(s.results.a_[19], 0);
    EXPECT_EQ(s.results.a_[20], 180);
}

TEST(ControlSystemTable, RowsByteForByte) {
    EXPECT_EQ(cp866ToUtf8(controlSystemRow(1, -5, 60)),
              "│ 1 │" + blanks(7) + "-5" + blanks(14) + "│" + blanks(8) + "60" + blanks(13) + "│");
    // Fractions are cut at the column edge, not rounded.
    EXPECT_EQ(cp866ToUtf8(controlSystemRow(12, -6.666666666666667, 147.46385)),
              "│12 │" + blanks(7) + "-6.666" + blanks(10) + "│" + blanks(7) + "147.463" +
                  blanks(9) + "│");
    // Widths are counted on the raw CP866 strings, where a character is one byte; in UTF-8 the
    // box-drawing characters take three. The 53 are four vertical bars, a number cell of 3 and two
    // cells of 23.
    EXPECT_EQ(controlSystemRow(3, 19.99, 0.5).size(), 53u);
    for (const std::string& line :
         {controlSystemTopRuler(), controlSystemHeading(), controlSystemSeparator(),
          controlSystemBottomRuler(), controlSystemEmptyRow()})
        EXPECT_EQ(line.size(), 53u) << cp866ToUtf8(line);
}

TEST(ControlSystemTable, Captions) {
    Parameters p;
    p.Ucm = -10, p.Uon = 10;
    EXPECT_EQ(cp866ToUtf8(controlSystemCaption1()),
              "Регулировочная характеристика системы управления при");
    EXPECT_EQ(cp866ToUtf8(controlSystemCaption2(5, p)), "Id=5 , Uсм-10 В, Uопmax =10 В");
    p.Ucm = 2.5, p.Uon = 0;
    EXPECT_EQ(cp866ToUtf8(controlSystemCaption2(9.84923, p)), "Id=9.849 , Uсм2.5 В, Uопmax =0 В");
}

TEST(ControlSystemTable, PointsWrittenAndListPadded) {
    State s = bridgeDefaults();
    s.params.Uon = 10, s.params.Ucm = -10, s.params.TypeBasicVoltage = tvCos;
    s.table.CountCharacterStrings = 0;
    s.results.Alfa_[2][1] = 0;
    s.results.Alfa_[2][2] = 60;
    // The arguments are curve and point: the call reads Alfa_[2][1], stores the control voltage in
    // Uynp[2][1] and appends a table row, so the row counter reaches 2 after both calls.
    writeControlSystemRow(s, 2, 1);
    writeControlSystemRow(s, 2, 2);
    EXPECT_EQ(s.results.Uynp[2][1], 0);
    EXPECT_NEAR(s.results.Uynp[2][2], -5, 1e-12);
    EXPECT_EQ(s.table.CountCharacterStrings, 2);
    EXPECT_EQ(s.table.StringsCharacter[2], controlSystemRow(2, s.results.Uynp[2][2], 60));

    auto lines = controlSystemTableLines(s, 5);
    // Two captions, top ruler, heading, separator, two rows and the bottom ruler make 8, so row n
    // sits at index 4 + n.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], controlSystemCaption1());
    EXPECT_EQ(lines[4], controlSystemSeparator());
    EXPECT_EQ(lines[6], s.table.StringsCharacter[2]);
    EXPECT_EQ(lines[7], controlSystemBottomRuler());

    padControlSystemTable(s.table);
    EXPECT_EQ(s.table.CountCharacterStrings, 10);
    EXPECT_EQ(s.table.StringsCharacter[10], controlSystemEmptyRow());
    // Padding fills up to ten rows but must not shorten a longer table, so twelve rows stay
    // twelve.
    s.table.CountCharacterStrings = 12;
    padControlSystemTable(s.table);
    EXPECT_EQ(s.table.CountCharacterStrings, 12);
}

TEST(AngleTable, OneRowPerGivenVoltage) {
    State s = bridgeDefaults();
    s.run.HowValues = 1;
    s.run.zna[19] = 30;
    givenVoltageAngles(s);
    auto lines = angleTableLines(s);
    // Rows 1 ... 6 of the dialog, the value on row 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(cp866ToUtf8(lines[0]), "  Таблица соответствия угла заданному напряжению  ");
    EXPECT_EQ(cp866ToUtf8(lines[2]), "│ Заданное напряжение ,В │ Угол управления,град  │");
    // The angle rounds to 80.383, but the cell cuts it off, hence 80.382.
    EXPECT_EQ(cp866ToUtf8(lines[4]),
              "│" + blanks(9) + "30" + blanks(13) + "│" + blanks(9) + "80.382" + blanks(8) + "│");
    EXPECT_EQ(cp866ToUtf8(lines[5]), "└────────────────────────┴───────────────────────┘");
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 50u) << i;

    s.run.HowValues = 5;
    const double voltages[] = {261.78, 15, 0, -0.5, -261.78};
    for (int k = 0; k < 5; ++k) s.run.zna[19 + k] = voltages[k];
    givenVoltageAngles(s);
    lines = angleTableLines(s);
    ASSERT_EQ(lines.size(), 10u);
    // 261.78 lies 0.0013 V below Umax, which gives about 0.17 degrees.
    EXPECT_EQ(cp866ToUtf8(lines[4]), "│" + blanks(8) + "261.78" + blanks(10) + "│" + blanks(10) +
                                         "0.173" + blanks(8) + "│");
    // The first value row is at index 4, so the fourth voltage, -0.5, is at index 7.
    EXPECT_EQ(cp866ToUtf8(lines[7]),
              "│" + blanks(9) + "-0.5" + blanks(11) + "│" + blanks(9) + "86.706" + blanks(8) + "│");
}
