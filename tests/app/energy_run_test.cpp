// The energy run (F7) driven through its dialogs headlessly.
#include <gtest/gtest.h>

#include "app/runs/energy.h"
#include "run_fixture.h"
#include "text/cp866.h"

namespace tolv::app::testing {
namespace {

using EnergyRun = RunFixture;

// The keys and checks are queued first, and runEnergy near the end plays them, so each check sees
// the screen left by the keys queued before it. Moving a check past a key makes it look at another
// dialog. The header gains one row per answer: mode on row 2, kind on 3, count on 4, values on 5.
TEST_F(EnergyRun, ModeZeroHeaderGrowsLineByLineAndEachCurveHasItsTable) {
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 2, "РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК"));
        EXPECT_TRUE(screenContains(backend_, "Расчет КПД = f(I) для ряда значений A или Uзад"));
    });
    key(tv::kbEnter); // mode 0, preselected
    check([&] { EXPECT_TRUE(rowContains(backend_, 2, "ХАРАКТЕРИСТИК  КПД=f(I)")); });
    key(tv::kbDown);
    key(tv::kbEnter); // angles
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 3, "ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ"));
        EXPECT_TRUE(screenContains(backend_, "Сколько значений взять ?"));
    });
    enter("2");
    check([&] { EXPECT_TRUE(rowContains(backend_, 4, "ДЛЯ 2 ЗНАЧЕНИЙ :")); });
    key(tv::kbEnter); // 30, 2
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 5, "30,  2."));
        EXPECT_TRUE(screenContains(backend_, "Сколько точек расчитывать ?"));
    });
    enter("4");
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "КПД при A = 30.000гр."));
        EXPECT_FALSE(screenContains(backend_, "РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ"));
        EXPECT_FALSE(screenContains(backend_, "ПОЖАЛУЙСТА  ПОДОЖДИТЕ"));
    });
    key(tv::kbEsc); // "Отмена" in a table only closes that table
    check([&] { EXPECT_TRUE(screenContains(backend_, "КПД при A =  2.000гр.")); });
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Текущая информация"));
        EXPECT_TRUE(rowContains(backend_, 2, "КПД=f(I)"));
    });
    key(tv::kbEnter); // "Графики"
    // The sentinels go in after the last key meant for the run. expectEndedAtSentinels can then
    // tell a run that stopped there from one that ended early or went on reading.
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
    // ASSERT rather than EXPECT, because the next lines index the first element and must not run
    // on an empty list.
    ASSERT_EQ(graphsShown_.size(), 1u);
    EXPECT_EQ(graphsShown_[0].main, engine::gsEnerg);
    EXPECT_EQ(graphsShown_[0].sub, engine::gsEnergKPD);
    EXPECT_EQ(state_.results.tmax[1], 5); // the no-load row and 4 points
    const std::string first = "КПД при A = 30.000гр.", second = "КПД при A =  2.000гр.";
    // A wait window comes before each of the two tables, also after Esc has closed the first one.
    EXPECT_EQ(shownInTurn({first, second}),
              (std::vector<std::string>{"wait", first, "wait", second}));
}

// Mode 2 asks for one current and goes straight to its table, with no question about the number of
// points; the 19 rows are therefore the run's own choice. Esc at the final selection shows no
// graph but leaves the computed results in the state.
TEST_F(EnergyRun, ModeTwoAtSixHundredAmperesHasNineteenRows) {
    key(tv::kbDown);
    key(tv::kbDown);
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 2, "G, cos F, Nu, X = f(U)"));
        EXPECT_TRUE(rowContains(backend_, 3, "ПРИ ЗАДАННОМ ТОКЕ НАГРУЗКИ"));
        EXPECT_TRUE(screenContains(backend_, "Введите значение тока"));
    });
    // The dialog already offers a current; typing replaces that text instead of adding to it,
    // which is why Idz ends up as exactly 600.
    backend_.type(cp866("600"));
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "КПД , cos F , Nu , X , G = f (U) при Iэ = "));
        EXPECT_TRUE(screenContains(backend_, "│ N │ Угол,гр│Напр.двиг.,В│ КПД │"));
    });
    key(tv::kbEnter);
    check([&] { EXPECT_TRUE(screenContains(backend_, "Текущая информация")); });
    key(tv::kbEsc);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(state_.results.tmax[1], 19);
    EXPECT_EQ(state_.run.Idz, 600);
    EXPECT_EQ(state_.run.WhatGiven, engine::kGivenCurrent);
    EXPECT_TRUE(graphsShown_.empty());
}

TEST_F(EnergyRun, CurrentBelowTheBoundaryCurrentIsRefusedWithItsRange) {
    key(tv::kbDown);
    key(tv::kbDown);
    key(tv::kbEnter);
    backend_.type(cp866("5"));
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Недопустимое значение в строке 1"));
        EXPECT_TRUE(screenContains(backend_, "1480"));
    });
    // This Enter closes the error box alone. The values dialog stays open beneath it, so a
    // separate Esc is needed to end the run.
    key(tv::kbEnter);
    key(tv::kbEsc); // the values dialog
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
}

// Cancel at each dialog of mode 1 (given voltage): mode list, kind, values, points,
// angle table.
class EnergyRunCancel : public RunFixture, public ::testing::WithParamInterface<int> {};

// The steps add up: each condition includes the ones before it. With n = 3 the script picks mode
// 1, accepts voltages and accepts the offered value, so Esc meets the question about points; with
// n = 0 it meets the mode list.
TEST_P(EnergyRunCancel, EndsTheRunAndRemovesHeaderAndWaitWindows) {
    const int n = GetParam();
    if (n >= 1) {
        key(tv::kbDown);
        key(tv::kbEnter); // mode 1
    }
    if (n >= 2) key(tv::kbEnter); // voltages
    if (n >= 3) key(tv::kbEnter); // the value
    if (n >= 4) enter("4");
    key(tv::kbEsc);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
    EXPECT_TRUE(graphsShown_.empty());
}

// The values match the conditions in the test body. A dialog added to mode 1 needs a new step
// there and one more number here.
INSTANTIATE_TEST_SUITE_P(Points, EnergyRunCancel, ::testing::Values(0, 1, 2, 3, 4));

// The cancel points off that path: the count of mode 0, the current of mode 2 and the
// final selection.
struct EnergyCancelCase {
    // Becomes the test name's suffix, so it must be unique and hold no spaces or punctuation.
    const char* name;
    std::vector<tv::KeyCode> keysBefore;
    const char* dialogText; // what the Esc answers
};

// WithParamInterface is mixed in, not TestWithParam, since RunFixture already brings the gtest
// base class and a second one would be ambiguous.
class EnergyRunCancelOtherModes : public RunFixture,
                                  public ::testing::WithParamInterface<EnergyCancelCase> {};

TEST_P(EnergyRunCancelOtherModes, EndsTheRunAndRemovesHeaderAndWaitWindows) {
    for (tv::KeyCode k : GetParam().keysBefore) key(k);
    // Esc ends the run at several dialogs, so without this check a wrong key list could cancel a
    // different dialog and still pass.
    check([&] { EXPECT_TRUE(screenContains(backend_, GetParam().dialogText)); });
    key(tv::kbEsc);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
    EXPECT_TRUE(graphsShown_.empty());
}

INSTANTIATE_TEST_SUITE_P(Points, EnergyRunCancelOtherModes,
                         ::testing::Values(EnergyCancelCase{"ModeZeroCount",
                                                            {tv::kbEnter, tv::kbDown, tv::kbEnter},
                                                            "Сколько значений взять ?"},
                                           EnergyCancelCase{"ModeTwoCurrent",
                                                            {tv::kbDown, tv::kbDown, tv::kbEnter},
                                                            "Введите значение тока"},
                                           EnergyCancelCase{"ModeTwoFinalSelection",
                                                            {tv::kbDown, tv::kbDown, tv::kbEnter,
                                                             tv::kbEnter, tv::kbEnter},
                                                            "Текущая информация"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyRun, ModeOneHeaderNamesTheGivenValue) {
    key(tv::kbDown);
    key(tv::kbEnter); // mode 1
    check([&] { EXPECT_TRUE(rowContains(backend_, 2, "КПД, cos F, Nu, X = f(I)")); });
    key(tv::kbDown);
    key(tv::kbEnter); // angles
    check([&] {
        EXPECT_TRUE(rowContains(backend_, 3, "ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ"));
        EXPECT_TRUE(screenContains(backend_, "Введите значение угла"));
    });
    key(tv::kbEnter);
    // Row 3 already held the kind before the value was accepted, so what this check adds is the
    // appended "A = 30 гр.", the offered angle taken by the Enter above.
    check(
        [&] { EXPECT_TRUE(rowContains(backend_, 3, "ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ  A = 30 гр.")); });
    enter("4");
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "КПД, cos F, Nu, X, G = f(I) при A = 30.000 град"));
    });
    key(tv::kbEnter);
    key(tv::kbEsc);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
}

TEST_F(EnergyRun, SkippedLastCurveLeavesNoWaitWindowOverTheFinalSelection) {
    key(tv::kbDown);
    key(tv::kbEnter); // mode 1
    key(tv::kbDown);
    key(tv::kbEnter);          // angles
    backend_.type(cp866("0")); // computed at 0.001 degrees: no boundary current to speak of
    key(tv::kbEnter);
    enter("4");
    // No key stands between the point count and this check: the skipped curve has no table to
    // close, and the final selection follows directly.
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Текущая информация"));
        EXPECT_FALSE(screenContains(backend_, "РАССЧИТЫВАЮТСЯ"));
    });
    key(tv::kbEsc);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
    EXPECT_EQ(state_.results.tmax[1], 0);
}

TEST_F(EnergyRun, InvalidDataTableEndsTheRunAfterItsViewer) {
    // Set before runEnergy, which computes with it. Two angles are asked for, yet one Enter closes
    // the viewer and the sentinels follow: the first invalid curve ends the run and the second is
    // not tried.
    state_.params.Ip = 0;
    key(tv::kbEnter);
    key(tv::kbDown);
    key(tv::kbEnter);
    enter("2");
    key(tv::kbEnter);
    enter("4");
    check([&] { EXPECT_TRUE(screenContains(backend_, "Неверные исходные данные !!!")); });
    key(tv::kbEnter);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
}

// Mode 2 with a vanishing total resistance: no boundary current bounds the given
// current, so the invalid-data table ends the run before the current is asked.
TEST_F(EnergyRun, ModeTwoWithoutBoundaryCurrentShowsTheInvalidDataTable) {
    state_.params.Ra = 1e-20, state_.params.Rt = 0, state_.params.Rp = 0, state_.params.R4 = 0;
    key(tv::kbDown);
    key(tv::kbDown);
    key(tv::kbEnter);
    check([&] {
        EXPECT_TRUE(screenContains(backend_, "Неверные исходные данные !!!")) << backend_.dump();
        EXPECT_FALSE(screenContains(backend_, "Введите значение тока"));
        // An unbounded current must not reach the screen as a printed number.
        EXPECT_FALSE(screenContains(backend_, "inf"));
    });
    key(tv::kbEnter);
    pushSentinels();
    runEnergy(run_);
    expectEndedAtSentinels();
}

// The invalid-data rows are 67 characters, wider than the lists of the mode-0 and
// mode-1 viewers: the viewer widens so that each row shows whole, frame included,
// inside the dialog's own frame.
TEST_F(EnergyRun, InvalidDataRowsShowWholeInEveryMode) {
    // CP866 takes one byte per character, so byte offsets in a screen row are screen columns and
    // row.size() is the row's width, 67.
    const std::string row =
        cp866("│         В данном режиме преобразователь не работает             │");
    struct Case {
        int mode;
        // An empty string accepts what the dialog offers: mode 0 gets the count "2" and then its
        // offered values, mode 1 just its one offered value.
        std::vector<std::string> values; // what the count and value dialogs get
    } cases[] = {{0, {"2", ""}}, {1, {""}}};
    for (const Case& c : cases) {
        tv::HeadlessBackend& b = backend_;
        // Counts from mode 0, so the list has to open on its first entry in each run, whatever the
        // run before it chose.
        for (int i = 0; i < c.mode; ++i) key(tv::kbDown);
        key(tv::kbEnter);
        key(tv::kbDown);
        key(tv::kbEnter); // given angles
        for (const std::string& v : c.values) enter(v);
        enter("4");
        // This check runs after the loop has ended, so it must not use locals of the loop body.
        // The references c and b are fine, as the case array and the backend outlive the runs.
        check([&] {
            int y = 0;
            while (y < tv::kScreenHeight && b.row(y).find(row) == std::string::npos) ++y;
            // Stops this check before b.row(y) is asked for a row below the screen.
            ASSERT_LT(y, tv::kScreenHeight) << "mode " << c.mode << "\n" << b.dump();
            const size_t x = b.row(y).find(row);
            // The dialog's frame stands left and right of the row, with room between.
            const std::string line = b.row(y);
            const char frame = static_cast<char>(0xBA); // ║
            // Searches leftwards from the row's first column. The row's own edge is the single
            // line │, a different byte, so it cannot be mistaken for the dialog's frame.
            EXPECT_NE(line.rfind(frame, x), std::string::npos) << b.dump();
            EXPECT_NE(line.find(frame, x + row.size()), std::string::npos) << b.dump();
            // The table's own rulers stay together: the bottom one under the top one.
            auto columnOf = [&](std::string_view utf8) {
                for (int r = 0; r < tv::kScreenHeight; ++r)
                    if (size_t at = b.row(r).find(cp866(utf8)); at != std::string::npos) return at;
                return std::string::npos;
            };
            // Needed before the comparison: if neither ruler were on the screen, both searches
            // would return npos and compare equal.
            EXPECT_NE(columnOf("┌───┬"), std::string::npos) << b.dump();
            EXPECT_EQ(columnOf("┌───┬"), columnOf("└───┴")) << b.dump();
        });
        key(tv::kbEnter);
    }
    pushSentinels();
    state_.params.Ip = 0;
    // One run per queued case, each taking its own part of the script up to the Enter that closes
    // its viewer. The sentinels were pushed once, behind the last case, so they check the end of
    // the last run.
    for (size_t i = 0; i < std::size(cases); ++i) runEnergy(run_);
    expectEndedAtSentinels();
}

} // namespace
} // namespace tolv::app::testing
