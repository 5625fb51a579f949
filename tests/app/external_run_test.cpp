// The external-characteristic run (F6) driven through its dialogs headlessly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runs/external.h"
#include "app/views/result_table.h"
#include "common/file_bytes.h"
#include "run_fixture.h"
#include "text/cp866.h"

namespace tolv::app::testing {
namespace {

using tolv::fixtures::readFile;

class ExternalRun : public RunFixture {
protected:
    // Up to the values dialog in angle mode with one value.
    void anglesOneValue() {
        key(tv::kbDown);
        key(tv::kbEnter); // "Задан угол управления"
        enter("1");       // one value
    }
};

TEST_F(ExternalRun, OneAngleThroughTableAndFinalSelectionToTheGraph) {
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 2, "РАСЧЕТ ВНЕШНИХ И ОГРАНИЧИТЕЛЬНЫХ ХАРАКТЕРИСТИК"));
        EXPECT_TRUE(screenContains(backend_, "Выберите вид расчёта"));
    });
    anglesOneValue();
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 3, "ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ"));
        EXPECT_TRUE(rowContains(backend_, 4, "ДЛЯ 1 ЗНАЧЕНИЯ :"));
        EXPECT_TRUE(screenContains(backend_, "Введите значение угла"));
        EXPECT_TRUE(screenContains(backend_, " 30.00"));
    });
    key(tv::kbEnter); // the default 30
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 5, " 30."));
        EXPECT_TRUE(screenContains(backend_, "Сколько точек расчитывать ?"));
    });
    enter("25");
    check([&] {
        // The table, with the header window gone from the front.
        EXPECT_TRUE(
            rowContains(backend_, 3, "Внешние и ограничительная характеристики при A= 30.000град"));
        EXPECT_FALSE(screenContains(backend_, "РАСЧЕТ ВНЕШНИХ"));
        EXPECT_FALSE(screenContains(backend_, "ПОЖАЛУЙСТА"));
        EXPECT_TRUE(rowContains(backend_, 7, "│ 1 │"));
    });
    key(tv::kbEnter); // "Дальше"
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Текущая информация"));
        EXPECT_TRUE(screenContains(backend_, "Схема трёхфазная мостовая"));
        EXPECT_TRUE(rowContains(backend_, 2, "РАСЧЕТ ВНЕШНИХ")); // the header is back
    });
    key(tv::kbEnter); // "Графики"
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
    ASSERT_EQ(graphsShown_.size(), 1u);
    EXPECT_EQ(graphsShown_[0].main, engine::gsOut);
    EXPECT_EQ(backend_.suspendCount(), 1);
    EXPECT_EQ(backend_.resumeCount(), 1);
    EXPECT_EQ(state_.results.tmax[1], 50);
    EXPECT_EQ(state_.run.WhatGiven, engine::kGivenAngles);
    EXPECT_EQ(state_.run.HowPoints, 25);
}

// After a two-set regulation graph HowValues is 8: the count dialog offers a count
// it takes, and the values dialog offers texts that pass its check.
TEST_F(ExternalRun, OfferedCountAndValuesPassTheirOwnChecks) {
    state_.run.HowValues = 8;
    state_.params.U1 = 30, state_.params.U0 = 9.99; // Umax = 3.476954 V
    state_.run.WhatGiven = engine::kGivenVoltages;
    const double last[] = {3.476, 1.5, 0.125, 0, -3.4765};
    for (int k = 0; k < 5; ++k) state_.run.zna[19 + k] = last[k];
    key(tv::kbEnter); // "Задано напряжение на нагрузке"
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Сколько значений взять ?")) << backend_.dump();
    });
    key(tv::kbEnter); // the offered count
    check([&] { EXPECT_TRUE(screenContains(backend_, "Введите значения напряжений")); });
    key(tv::kbEnter); // the offered values
    check([&] {
        EXPECT_FALSE(screenContains(backend_, "Ошибка")) << backend_.dump();
        EXPECT_TRUE(screenContains(backend_, "Сколько точек расчитывать ?"));
        for (int k = 0; k < 5; ++k) EXPECT_EQ(state_.run.zna[19 + k], last[k]) << k;
    });
    key(tv::kbEsc);
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(state_.run.HowValues, 5);
}

TEST_F(ExternalRun, WaitWindowIsShownWhileEachCurveIsComputedAndGoneBeforeItsTable) {
    key(tv::kbDown);
    key(tv::kbEnter);
    enter("2");
    key(tv::kbEnter); // 30, 2
    enter("4");
    key(tv::kbEnter); // the first table
    key(tv::kbEnter); // the second
    key(tv::kbEsc);   // the final selection
    runExternal(run_);
    const std::string first = "при A= 30.000град", second = "при A=  2.000град";
    EXPECT_EQ(shownInTurn({first, second}),
              (std::vector<std::string>{"wait", first, "wait", second}));
}

// Each cancel point, reached by the steps before it, ends the run with nothing more.
struct CancelCase {
    const char* name;
    int stepsBefore; // 0 kind, 1 count, 2 values, 3 points, 4 viewer, 5 final selection
};

class ExternalRunCancel : public ExternalRun, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ExternalRunCancel, EndsTheRunAndRemovesHeaderAndWaitWindows) {
    const int n = GetParam().stepsBefore;
    if (n >= 1) {
        key(tv::kbDown);
        key(tv::kbEnter);
    }
    if (n >= 2) enter("1");
    if (n >= 3) key(tv::kbEnter);
    if (n >= 4) enter("4");
    if (n >= 5) key(tv::kbEnter);
    key(tv::kbEsc);
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
    EXPECT_TRUE(graphsShown_.empty());
    EXPECT_EQ(state_.results.tmax[1] == 8, n >= 4); // 2 x 4 points once computed
}

INSTANTIATE_TEST_SUITE_P(Points, ExternalRunCancel,
                         ::testing::Values(CancelCase{"Kind", 0}, CancelCase{"Count", 1},
                                           CancelCase{"Values", 2}, CancelCase{"PointCount", 3},
                                           CancelCase{"Viewer", 4}, CancelCase{"Final", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExternalRun, CancelInTheAngleTableOfGivenVoltages) {
    key(tv::kbEnter); // voltages
    enter("1");
    key(tv::kbEnter); // 30 V
    enter("25");
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Таблица соответствия угла заданному напряжению"));
        EXPECT_TRUE(screenContains(backend_, "80.382")) << "angle of 30 V, cut, not rounded";
    });
    key(tv::kbEsc);
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
}

TEST_F(ExternalRun, GivenVoltagesAreSortedAndListedInHeaderLine4) {
    key(tv::kbEnter); // voltages
    enter("3");
    backend_.type(cp866("15"));
    key(tv::kbDown);
    backend_.type(cp866("-30"));
    key(tv::kbDown);
    backend_.type(cp866("30"));
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 4, "ДЛЯ 3 ЗНАЧЕНИЙ :"));
        EXPECT_TRUE(rowContains(backend_, 5, " 30, 15, -30."));
    });
    key(tv::kbEsc); // at the point count
    runExternal(run_);
    EXPECT_EQ(text::cp866ToUtf8(state_.run.Znachs[1]), "30");
    EXPECT_EQ(text::cp866ToUtf8(state_.run.Znachs[2]), "15");
    EXPECT_EQ(text::cp866ToUtf8(state_.run.Znachs[3]), "-30");
    EXPECT_EQ(state_.run.zna[19], 30);
    EXPECT_EQ(state_.run.zna[20], 15);
    EXPECT_EQ(state_.run.zna[21], -30);
}

TEST_F(ExternalRun, EachFaultyLineIsReportedAndTheDialogStaysOpen) {
    key(tv::kbEnter); // voltages
    enter("2");
    key(tv::kbDown);
    backend_.type(cp866("1,5")); // line 2: not a number
    key(tv::kbEnter);
    check([&] { EXPECT_TRUE(screenContains(backend_, "Недопустимый символ в строке 2")); });
    key(tv::kbEnter); // closes the box
    key(tv::kbUp);
    backend_.type(cp866("9999")); // line 1: above Umax; line 2 is still faulty
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Недопустимое значение в строке 1"));
        EXPECT_TRUE(screenContains(backend_, "Значение должно быть"));
        EXPECT_FALSE(screenContains(backend_, "в строке 2"));
    });
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Введите значения напряжений"));
        EXPECT_FALSE(screenContains(backend_, "Ошибка"));
    });
    key(tv::kbEsc);
    pushSentinels();
    const double before = state_.run.zna[19];
    runExternal(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(state_.run.zna[19], before); // nothing stored
}

TEST_F(ExternalRun, ChangingTheKindReloadsTheDefaultsAndKeepingItKeepsTheValues) {
    // Voltages with the value 100, then angles (defaults), then angles again (kept).
    key(tv::kbEnter);
    enter("1");
    backend_.type(cp866("100"));
    key(tv::kbEnter);
    key(tv::kbEsc);
    runExternal(run_);
    EXPECT_EQ(state_.run.zna[19], 100);

    tv::HeadlessBackend& b = backend_;
    key(tv::kbDown);
    key(tv::kbEnter);
    enter("2");
    check([&] {
        EXPECT_TRUE(screenContains(b, " 30.00"));
        EXPECT_TRUE(screenContains(b, "  2.00"));
    });
    backend_.type(cp866("45"));
    key(tv::kbEnter);
    key(tv::kbEsc);
    runExternal(run_);
    EXPECT_EQ(state_.run.zna[19], 45);

    key(tv::kbDown);
    key(tv::kbEnter);
    enter("2");
    check([&] { EXPECT_TRUE(screenContains(b, " 45.00")); });
    key(tv::kbEsc);
    runExternal(run_);
}

TEST_F(ExternalRun, InvalidDataTableEndsTheRunAfterItsViewer) {
    state_.params.Ip = 0; // overload current 0: the converter cannot carry any current
    key(tv::kbDown);
    key(tv::kbEnter);
    enter("2");
    key(tv::kbEnter); // 30, 2
    enter("4");
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Неверные исходные данные !!!"));
        EXPECT_TRUE(screenContains(backend_, "В данном режиме преобразователь не работает"));
    });
    key(tv::kbEnter); // "Дальше" does not lead on
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
    EXPECT_TRUE(graphsShown_.empty());
}

TEST_F(ExternalRun, PrintingFromTheViewerAndTheSourceData) {
    anglesOneValue();
    key(tv::kbEnter);
    enter("4");
    backend_.command(cmPrintChar);
    key(tv::kbEnter); // Yes
    key(tv::kbEnter); // "Дальше"
    key(tv::kbRight); // "Печать" of the final selection
    key(tv::kbEnter);
    key(tv::kbEnter); // Yes
    check([&] { EXPECT_TRUE(screenContains(backend_, "Текущая информация")); });
    key(tv::kbEsc);
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
    std::string paper = readFile(paper_);
    // 2 x 4 rows + 5 lines of the table, then the seven lines of the sheet.
    EXPECT_EQ(std::count(paper.begin(), paper.end(), '\n'), 8 + 5 + 7);
    EXPECT_NE(paper.find("     Схема трёхфазная мостовая\n"), std::string::npos);
    // The transformer line takes two lines, so one empty line closes the sheet.
    EXPECT_NE(paper.find("Kп=2.5\n     \n"), std::string::npos) << "one empty sheet line";
}

TEST_F(ExternalRun, GraphScreenThatDoesNotOpenIsReported) {
    graphScreenOpens_ = false;
    anglesOneValue();
    key(tv::kbEnter);
    enter("4");
    key(tv::kbEnter);
    key(tv::kbEnter); // "Графики"
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Графический экран не открывается:"));
        EXPECT_TRUE(screenContains(backend_, "no display"));
    });
    key(tv::kbEnter);
    pushSentinels();
    runExternal(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(backend_.resumeCount(), 1);
}

} // namespace
} // namespace tolv::app::testing
