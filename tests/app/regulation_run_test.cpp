// The regulation run (F8) driven through its dialogs headlessly.
#include <gtest/gtest.h>

#include <cmath>

#include "app/runs/regulation.h"
#include "run_fixture.h"
#include "text/cp866.h"

namespace tolv::app::testing {
namespace {

// Plays a complete dialog run from a script prepared in advance. Keys, typed text and check
// callbacks are queued in the backend, and runRegulation then takes them in that order, so a check
// sees the screen left by the key before it. Sentinel keys close the script, and afterwards
// expectEndedAtSentinels tells whether the run stopped exactly there. The choices made are read
// from state_ and graphsShown_. The parameterised suite repeats the same path and cuts it off with
// Esc at steps 0 to 11.
class RegulationRun : public RunFixture {
protected:
    // The current 5 A and the four tables.
    void fiveAmperesThroughTables() {
        backend_.type(cp866("5"));
        key(tv::kbEnter);
        for (int a = 0; a < 4; ++a) key(tv::kbEnter);
    }
    // Width of the header window's top frame on screen row 1.
    int headerWidth() const {
        // The row is cp866 with one byte per cell, so byte offsets are columns. Corners at 5 and
        // 74 would give 74 - 5 + 1 = 70.
        std::string row = backend_.row(1);
        size_t first = row.find(static_cast<char>(0xDA)); // ┌
        size_t last = row.rfind(static_cast<char>(0xBF)); // ┐
        if (first == std::string::npos || last == std::string::npos) return 0;
        return static_cast<int>(last - first + 1);
    }
};

TEST_F(RegulationRun, FiveAmperesAgainstControlVoltageForTwoSetConverter) {
    // Declared outside the lambdas because they run later, inside runRegulation: the first check
    // fills it and the third compares with it.
    int startWidth = 0;
    check([&] {
        EXPECT_TRUE(
            rowContains(backend_, 2, "РАСЧЕТ   РЕГУЛИРОВОЧНЫХ   ХАРАКТЕРИСТИК ДЛЯ ТОКОВ :"));
        EXPECT_TRUE(rowContains(backend_, 3, "Iгр="));
        EXPECT_TRUE(screenContains(backend_, "Задайте ток нагрузки"));
        startWidth = headerWidth();
    });
    backend_.type(cp866("5"));
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Регулировочная характеристика при Id =  5 А"));
        EXPECT_FALSE(screenContains(backend_, "РЕГУЛИРОВОЧНЫХ")) << "header hidden";
    });
    for (int a = 0; a < 4; ++a) key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 3, "Id="));
        EXPECT_TRUE(rowContains(backend_, 3, " А, Id=Iгр="));
        EXPECT_GE(headerWidth(), startWidth);
        EXPECT_TRUE(
            screenContains(backend_, "На график вывести зависимость напряжения на двигателе..."));
    });
    // The question opens on the angle, so Enter alone would choose that; Down moves to the control
    // voltage.
    key(tv::kbDown);
    key(tv::kbEnter); // against the control voltage
    check([&] {
        EXPECT_TRUE(
            screenContains(backend_, "Регулировочная характеристика системы управления при"));
        EXPECT_TRUE(
            screenContains(backend_, "│ N │ Напряжение управления │ Угол управления град. │"));
        EXPECT_FALSE(screenContains(backend_, "РЕГУЛИРОВОЧНЫХ"));
    });
    for (int a = 0; a < 4; ++a) key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 4, "Графическая зависимость от напряжения управления"));
        EXPECT_TRUE(screenContains(backend_, "На график вывести зависимость для"));
    });
    key(tv::kbDown);
    key(tv::kbEnter); // two-set
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 5, "для двухкомплектного преобразователя."));
        EXPECT_TRUE(screenContains(backend_, "Система управления:Uсм="));
    });
    key(tv::kbEnter); // "Графики"
    pushSentinels();
    runRegulation(run_);
    expectEndedAtSentinels();
    // An assertion that stops the test, because the next lines index element 0.
    ASSERT_EQ(graphsShown_.size(), 1u);
    EXPECT_EQ(graphsShown_[0].main, engine::gsAdjust);
    EXPECT_EQ(graphsShown_[0].sub, engine::gsAdjustFromVoltage);
    EXPECT_EQ(state_.run.Reverse, 1);
    EXPECT_EQ(state_.run.Idz, 5);
    // The loop below covers these four curves and recomputes the first point of each from an angle
    // in degrees: 60 degrees must give 0.5 * Uon + Ucm.
    EXPECT_EQ(state_.run.HowValues, 4);
    // Control voltages of every point of every curve were written.
    for (int a = 1; a <= 4; ++a)
        EXPECT_DOUBLE_EQ(state_.results.Uynp[a][1],
                         state_.params.Uon *
                                 std::cos(state_.results.Alfa_[a][1] * 3.141592653589793 / 180) +
                             state_.params.Ucm)
            << a;
}

TEST_F(RegulationRun, AgainstTheAngleShowsNoControlTablesAndKeepsOneSet) {
    fiveAmperesThroughTables();
    // This choice skips the control-system tables and the converter question, so the final
    // selection follows at once.
    key(tv::kbEnter); // against the angle
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 4, "Графическая зависимость от угла управления"));
        EXPECT_TRUE(screenContains(backend_, "Текущая информация"));
        EXPECT_FALSE(screenContains(backend_, "Система управления"));
    });
    key(tv::kbEsc);
    pushSentinels();
    runRegulation(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(state_.run.Reverse, 0);
    // The run was left with Esc, so the choice is read from the state and not from graphsShown_.
    EXPECT_EQ(state_.run.GraphSelect.sub, engine::gsAdjustFromAngle);
}

TEST_F(RegulationRun, CurrentOutsideItsRangeIsRefused) {
    backend_.type(cp866("0"));
    key(tv::kbEnter);
    check([&] { EXPECT_TRUE(screenContains(backend_, "между 0.01 и 1480 !")); });
    // Closes the message; the Esc after it leaves the question for the current.
    key(tv::kbEnter);
    key(tv::kbEsc);
    pushSentinels();
    runRegulation(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(state_.run.Idz, 100);
}

// Steps before the cancel: 0 current, 1 ... 4 the tables, 5 graph question, 6 ... 9
// the control-system tables, 10 the converter question, 11 the final selection.
class RegulationRunCancel : public RegulationRun, public ::testing::WithParamInterface<int> {};

TEST_P(RegulationRunCancel, EndsTheRunAndRemovesTheHeader) {
    const int n = GetParam();
    if (n >= 1) {
        backend_.type(cp866("5"));
        key(tv::kbEnter);
    }
    // With n = 3 this presses Enter twice, for tables 1 and 2, and the Esc meets table 3.
    for (int t = 2; t <= std::min(n, 5); ++t) key(tv::kbEnter); // tables before table n
    if (n >= 6) {
        key(tv::kbDown);
        key(tv::kbEnter); // control voltage
    }
    // With n = 8 the two Enters pass tables 6 and 7; with n = 10 four of them reach the converter
    // question.
    for (int t = 7; t <= std::min(n, 10); ++t) key(tv::kbEnter);
    if (n >= 11) key(tv::kbEnter); // one-set
    key(tv::kbEsc);
    pushSentinels();
    runRegulation(run_);
    expectEndedAtSentinels();
    EXPECT_TRUE(graphsShown_.empty());
}

// The end of Range is exclusive: the values are 0 to 11.
INSTANTIATE_TEST_SUITE_P(Points, RegulationRunCancel, ::testing::Range(0, 12));

// The invalid-data rows (67 characters) show whole in the regulation viewer too.
TEST_F(RegulationRun, InvalidDataRowsShowWhole) {
    // These data fail before the current is asked for: the table comes first.
    state_.params.Ra = state_.params.Rt = state_.params.Rp = state_.params.R4 = 0;
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Неверные исходные данные !!!"));
        EXPECT_TRUE(screenContains(
            backend_, "║    │         В данном режиме преобразователь не работает             │"));
    });
    // Closing the table ends the run; a question for the current would take a sentinel.
    key(tv::kbEnter);
    pushSentinels();
    runRegulation(run_);
    expectEndedAtSentinels();
}

} // namespace
} // namespace tolv::app::testing
