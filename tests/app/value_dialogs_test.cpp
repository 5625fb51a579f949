// The value dialog, its error dialog, the count dialog and the message dialog, driven
// headlessly on a bare application.
#include <gtest/gtest.h>

#include "app/dialogs/count.h"
#include "app/dialogs/message.h"
#include "app/dialogs/value.h"
#include "screen_check.h"
#include "tv/application.h"

namespace tolv::app {
namespace {

using namespace testing;

struct ValueCase {
    const char* typed; // UTF-8
    double min, max;
    bool accepted;
    std::vector<const char*> errorLines; // expected lines of the error dialog, in order
};

class ValueDialogTest : public ::testing::TestWithParam<ValueCase> {};

// Types the text over the preset "220", presses Enter and records what was shown.
TEST_P(ValueDialogTest, AcceptsOrRefusesWithTheExactMessage) {
    const ValueCase& c = GetParam();
    tv::HeadlessBackend backend;
    tv::Application app(backend);
    TChangeValue dlg(tv::Rect(10, 6, 65, 15), cp866("Смена значения"),
                     cp866("Первичное напряжение ( фазное )"), c.min, c.max, 7);
    tv::DataRecord data{cp866("220")};
    backend.key(tv::kbEnd); // drop the selection so the text can be retyped from empty
    for (int i = 0; i < 3; ++i) backend.key(tv::kbBack);
    backend.type(cp866(c.typed));
    backend.key(tv::kbEnter);
    bool errorSeen = false;
    backend.then([&] {
        // Either the error dialog is up (the value dialog stays open under it) or the
        // value dialog has closed.
        errorSeen = screenContains(backend, "Ошибка");
        if (!c.accepted) {
            ASSERT_TRUE(errorSeen) << backend.dump();
            // The error dialog lies at (20, 9) on the desktop, its lines from row 2 on.
            int row = 1 + 9 + 2;
            for (const char* line : c.errorLines) {
                EXPECT_TRUE(rowContains(backend, row, line));
                row += 2;
            }
        }
    });
    backend.key(tv::kbEsc); // closes the error dialog (or nothing when accepted)
    backend.then([&] {
        if (!c.accepted) {
            // The refused text stays in the input line, columns 23 ... 31 of row 4.
            EXPECT_TRUE(textAt(backend, 10 + 24, 1 + 6 + 4, c.typed));
            EXPECT_FALSE(screenContains(backend, "Ошибка"));
        }
    });
    backend.key(tv::kbEsc);
    tv::Command result = app.execView(dlg, &data);
    if (c.accepted) {
        EXPECT_EQ(result, tv::cmOK);
        EXPECT_FALSE(errorSeen);
        EXPECT_EQ(std::get<std::string>(data[0]), cp866(c.typed));
    } else {
        EXPECT_EQ(result, tv::cmCancel);
        EXPECT_EQ(std::get<std::string>(data[0]), cp866("220")); // unchanged on Cancel
    }
}

const char* kRangeU1[] = {"Недопустимое значение !!!", "Значение должно быть",
                          "между -999.99 и 999.99 !"};

INSTANTIATE_TEST_SUITE_P(
    PrimaryVoltageAndCurrent, ValueDialogTest,
    ::testing::Values(
        ValueCase{"220", -999.99, 999.99, true, {}}, ValueCase{"999.99", -999.99, 999.99, true, {}},
        ValueCase{"-999.99", -999.99, 999.99, true, {}},
        ValueCase{" 220", -999.99, 999.99, true, {}},
        ValueCase{"1000", -999.99, 999.99, false, {std::begin(kRangeU1), std::end(kRangeU1)}},
        ValueCase{"220 ", -999.99, 999.99, false, {"Недопустимый символ !!!"}},
        ValueCase{"2,5", -999.99, 999.99, false, {"Недопустимый символ !!!"}},
        ValueCase{"", -999.99, 999.99, false, {"Недопустимый символ !!!"}},
        ValueCase{"10000",
                  0,
                  9999,
                  false,
                  {"Недопустимое значение !!!", "Значение должно быть", "между 0 и 9999 !"}},
        ValueCase{"9999", 0, 9999, true, {}},
        // However written: a number no double holds is beyond the range, too large or
        // too small to tell from zero; zero itself and tiny numbers a double holds pass.
        ValueCase{"1e999", -999.99, 999.99, false, {std::begin(kRangeU1), std::end(kRangeU1)}},
        ValueCase{"-1e999", -999.99, 999.99, false, {std::begin(kRangeU1), std::end(kRangeU1)}},
        ValueCase{"1e-999", -999.99, 999.99, false, {std::begin(kRangeU1), std::end(kRangeU1)}},
        ValueCase{"1e-400",
                  0,
                  9999,
                  false,
                  {"Недопустимое значение !!!", "Значение должно быть", "между 0 и 9999 !"}},
        ValueCase{"1e-300", 0, 9999, true, {}}, ValueCase{"0e999", 0, 9999, true, {}},
        ValueCase{"-0", 0, 9999, true, {}}));

TEST(ChangeValueLayout, InputLineAndButtonsWhereTheParameterDialogPutsThem) {
    tv::HeadlessBackend backend;
    tv::Application app(backend);
    TChangeValue dlg(tv::Rect(10, 6, 65, 15), cp866("Смена значения"), cp866("Индуктивность"), 0,
                     9.9999, 7);
    tv::DataRecord data{cp866("0.0023")};
    backend.then([&] {
        const int top = 1 + 6, left = 10;
        EXPECT_TRUE(rowContains(backend, top, "Смена значения"));
        // "Индуктивность" (13 characters) centred in 55 columns: column 21.
        EXPECT_TRUE(textAt(backend, left + 21, top + 2, "Индуктивность"));
        // The input line spans columns 23 ... 31: one blank, then the text.
        EXPECT_TRUE(textAt(backend, left + 23, top + 4, " 0.0023"));
        // The field's cells differ from the dialog's background, which surrounds them.
        const uint8_t background = backend.attrAt(left + 1, top + 1);
        EXPECT_EQ(backend.attrAt(left + 22, top + 4), background);
        EXPECT_EQ(backend.attrAt(left + 32, top + 4), background);
        for (int x = left + 23; x < left + 32; ++x)
            EXPECT_NE(backend.attrAt(x, top + 4), background) << "column " << x;
        EXPECT_TRUE(rowContains(backend, top + 6, "Ввод"));
        EXPECT_TRUE(rowContains(backend, top + 6, "Отмена"));
        // "Отмена" button from W - 15 = 40: its text centred in the 11-column face.
        EXPECT_TRUE(textAt(backend, left + 40 + 2, top + 6, "Отмена"));
    });
    EXPECT_EQ(app.execView(dlg, &data), tv::cmCancel);
}

struct CountCase {
    const char* typed;
    bool accepted;
    const char* message;
};

class CountDialogTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountDialogTest, WholeNumberInItsRange) {
    const CountCase& c = GetParam();
    tv::HeadlessBackend backend;
    tv::Application app(backend);
    THowManyItems dlg(tv::Rect(15, 6, 65, 14), cp866("Количество значений"), 1, 5);
    tv::DataRecord data{std::string()};
    backend.type(cp866(c.typed));
    backend.key(tv::kbEnter);
    bool messageSeen = false;
    backend.then([&] {
        messageSeen = screenContains(backend, "Предупреждение");
        if (!c.accepted) {
            EXPECT_TRUE(screenContains(backend, c.message));
        }
    });
    backend.key(tv::kbEsc);
    backend.key(tv::kbEsc);
    tv::Command result = app.execView(dlg, &data);
    EXPECT_EQ(result, c.accepted ? tv::cmOK : tv::cmCancel);
    EXPECT_EQ(messageSeen, !c.accepted);
    if (c.accepted) {
        EXPECT_EQ(std::get<std::string>(data[0]), c.typed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneToFive, CountDialogTest,
    ::testing::Values(CountCase{"3", true, ""}, CountCase{"1", true, ""}, CountCase{"5", true, ""},
                      CountCase{"$3", true, ""},
                      CountCase{"0", false, "Значение должно быть от 1 до 5 !"},
                      CountCase{"6", false, "Значение должно быть от 1 до 5 !"},
                      CountCase{"x", false, "Недопустимый символ !"},
                      CountCase{"", false, "Недопустимый символ !"}));

TEST(UniversalStaticText, VoltageRuleMessageSitsOnDesktopRowsFourToTwelve) {
    TStaticStrings s{cp866("Внимание !!!"), cp866("Сумма модулей напряжений смещения"),
                     cp866("и опорного максимального"), cp866("не должна быть больше 20")};
    tv::HeadlessBackend backend;
    tv::Application app(backend);
    TUniversalStaticText dlg(s, 3);
    EXPECT_EQ(dlg.width(), 40);
    EXPECT_EQ(dlg.height(), 9);
    backend.then([&] {
        EXPECT_EQ(dlg.bounds(), tv::Rect(20, 4, 60, 13));
        const int top = 1 + 4;
        EXPECT_TRUE(rowContains(backend, top, "Внимание !!!"));
        // Lines centred: (40 - 33) / 2 = 3, (40 - 24) / 2 = 8.
        EXPECT_TRUE(textAt(backend, 20 + 3, top + 2, "Сумма модулей напряжений смещения"));
        EXPECT_TRUE(textAt(backend, 20 + 8, top + 3, "и опорного максимального"));
        EXPECT_TRUE(textAt(backend, 20 + 8, top + 4, "не должна быть больше 20"));
        EXPECT_TRUE(rowContains(backend, top + 6, "Ok"));
        // Cyan, not the grey of the other dialogs: the lines' attribute differs from a
        // grey dialog's static text.
        EXPECT_EQ(backend.attrAt(20 + 3, top + 2) >> 4, 0x3);
    });
    backend.key(tv::kbEnter); // the focused "Ok"
    EXPECT_EQ(app.execView(dlg), tv::cmOK);
}

TEST(UniversalStaticText, OneLineAndTenLinesKeepTheRoundingRule) {
    TStaticStrings one{"T", "abc"};
    // a1 = round(12) = 12, a2 = round(0.5) = 0 (half to even): top 7, 7 rows.
    EXPECT_EQ(TUniversalStaticText::boundsFor(one, 1), tv::Rect(1, 7, 11, 14));
    TStaticStrings ten{"T", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // a1 = round(7.5) = 8, a2 = 5: top -2.
    EXPECT_EQ(TUniversalStaticText::boundsFor(ten, 10), tv::Rect(1, -2, 9, 14));
    TStaticStrings five{"T", "a", "b", "c", "d", "e"};
    // a1 = 10, a2 = round(2.5) = 2: top 3.
    EXPECT_EQ(TUniversalStaticText::boundsFor(five, 5).a.y, 3);
}

} // namespace
} // namespace tolv::app
