// The application shell: About first, menus and status line, leaving with and
// without changed data, the reset question, the ways to the parameter dialog.
#include "application_fixture.h"
#include "tv/keys.h"

namespace tolv::app {
namespace {

using namespace testing;

TEST_F(ProgTest, StartShowsAboutOverTheEmptyDesktopThenTheIdleDesktop) {
    backend.then([&] {
        // 40 x 17 at (18, 2) of the desktop: screen rows 3 ... 19.
        EXPECT_TRUE(rowContains(backend, 3, "О программе"));
        EXPECT_TRUE(textAt(backend, 18, 3, "╔"));
        EXPECT_TRUE(textAt(backend, 57, 19, "╝"));
        // "Программа TOLV" (14) centred in 40: column 13; "Версия 2.1" (10): 15.
        EXPECT_TRUE(textAt(backend, 18 + 13, 3 + 2, "Программа TOLV"));
        EXPECT_TRUE(textAt(backend, 18 + 15, 3 + 3, "Версия 2.1"));
        // The button, 12 wide and centred (column 14), on row 13; its face has "Дальше".
        EXPECT_TRUE(rowContains(backend, 3 + 13, "Дальше"));
        EXPECT_TRUE(textAt(backend, 18 + 14 + 11, 3 + 13, "▄"));
        EXPECT_TRUE(textAt(backend, 0, 0, "  Исходные данные  Выбор характеристик"));
        EXPECT_TRUE(textAt(backend, 0, 24, " Alt+X - Выход  F10 - Меню  F5 - Ввод данных"));
    });
    pastAbout();
    backend.then([&] {
        EXPECT_FALSE(screenContains(backend, "О программе"));
        // The empty desktop: its pattern all over rows 1 ... 23.
        for (int y = 1; y <= 23; ++y) EXPECT_EQ(backend.row(y), std::string(80, '\xB0')) << y;
        EXPECT_TRUE(textAt(backend, 0, 24, " Alt+X - Выход  F10 - Меню  F5 - Ввод данных"));
    });
    runProgram();
}

TEST_F(ProgTest, EscAlsoClosesAbout) {
    backend.key(tv::kbEsc);
    backend.then([&] { EXPECT_FALSE(screenContains(backend, "О программе")); });
    runProgram();
}

TEST_F(ProgTest, AltXRightAfterStartQuitsWithoutAQuestion) {
    pastAbout();
    backend.key(tv::kbAltX);
    backend.then([&] { ADD_FAILURE() << "still running after Alt+X:\n" << backend.dump(); });
    EXPECT_TRUE(runProgram());
}

TEST_F(ProgTest, AltXAfterConfirmedParametersAsksAndNoKeepsTheProgram) {
    pastAbout();
    backend.key(tv::kbF5);
    backend.key(tv::altLatinKey('o')); // "~O~k", unchanged data
    backend.key(tv::kbAltX);
    backend.then([&] {
        EXPECT_TRUE(state.DataChanged);
        EXPECT_TRUE(rowContains(backend, 8, "Предупреждение"));
        EXPECT_TRUE(screenContains(backend, "Исходные данные изменены и"));
        EXPECT_TRUE(screenContains(backend, "не сохранены."));
        EXPECT_TRUE(screenContains(backend, "Выйти из программы ?"));
    });
    backend.key(tv::kbTab); // to "Нет"
    backend.key(tv::kbEnter);
    bool stillRunning = false;
    backend.then([&] {
        stillRunning = true;
        EXPECT_FALSE(screenContains(backend, "Предупреждение"));
    });
    backend.key(tv::kbAltX);
    backend.key(tv::kbEsc); // Esc answers like No
    backend.then([&] { EXPECT_FALSE(screenContains(backend, "Предупреждение")); });
    backend.key(tv::kbAltX);
    backend.key(tv::kbEnter); // "Да" is the default
    EXPECT_TRUE(runProgram());
    EXPECT_TRUE(stillRunning);
}

// The questions that can lose data answer the arrow keys: Right then Enter is "Нет"
// (the program and the edited table stay), Left back to "Да" answers Yes.
TEST_F(ProgTest, ArrowKeysChooseTheAnswerOfTheQuitAndResetQuestions) {
    state.MyColl.ChangeValue(2, cp866("5"));
    state.DataChanged = true;
    pastAbout();
    openResetQuestion();
    backend.key(tv::kbRight);
    backend.key(tv::kbEnter);
    backend.then([&] {
        EXPECT_FALSE(screenContains(backend, "Старые данные будут утеряны !"));
        EXPECT_EQ(state.MyColl.at(2).Value, cp866("5"));
    });
    backend.key(tv::kbAltX);
    backend.key(tv::kbRight);
    backend.key(tv::kbEnter);
    bool stillRunning = false;
    backend.then([&] {
        stillRunning = true;
        EXPECT_FALSE(screenContains(backend, "Выйти из программы ?"));
    });
    backend.key(tv::kbAltX);
    backend.key(tv::kbRight);
    backend.key(tv::kbLeft);
    backend.key(tv::kbEnter);
    EXPECT_TRUE(runProgram());
    EXPECT_TRUE(stillRunning);
}

TEST_F(ProgTest, MenuItemExitAsksTheSameQuestion) {
    state.DataChanged = true;
    pastAbout();
    backend.key(tv::kbF10);
    backend.key(tv::kbEnter); // opens "Исходные данные"
    backend.type(cp866("в")); // "~В~ыход"
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Выйти из программы ?")); });
    backend.key(tv::kbEnter);
    EXPECT_TRUE(runProgram());
}

TEST_F(ProgTest, MenuBoxesShowTheItemsWithTheirKeys) {
    pastAbout();
    backend.key(tv::kbF10);
    backend.key(tv::kbEnter);
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Изменение данных"));
        EXPECT_TRUE(screenContains(backend, "Значения по умолчанию"));
        EXPECT_TRUE(screenContains(backend, "Считать с диска"));
        EXPECT_TRUE(screenContains(backend, "Записать на диск"));
        EXPECT_TRUE(screenContains(backend, "Alt+X"));
    });
    backend.key(tv::kbRight);
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Внешние и ограничительные"));
        EXPECT_TRUE(screenContains(backend, "Энергетические"));
        EXPECT_TRUE(screenContains(backend, "Регулировочные"));
    });
    backend.key(tv::kbEsc);
    backend.key(tv::kbEsc);
    runProgram();
}

// The reset asks first; No keeps the edited table, Yes restores every default row.
TEST_F(ProgTest, DefaultValuesAskBeforeTheReset) {
    state.MyColl.ChangeValue(2, cp866("5"));
    state.DataChanged = true;
    pastAbout();
    openResetQuestion();
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Предупреждение"));
        EXPECT_TRUE(screenContains(backend, "Старые данные будут утеряны !"));
        EXPECT_TRUE(screenContains(backend, "Продолжить ?"));
    });
    backend.key(tv::kbTab);
    backend.key(tv::kbEnter); // No
    backend.then([&] {
        EXPECT_EQ(state.MyColl.at(2).Value, "5");
        EXPECT_TRUE(state.DataChanged);
    });
    openResetQuestion();
    backend.key(tv::kbEnter); // Yes
    backend.then([&] {
        engine::TMyColl defaults;
        engine::FillParamsStr(defaults);
        ASSERT_EQ(state.MyColl.count(), 22);
        for (int r = 0; r < 22; ++r) EXPECT_EQ(state.MyColl.at(r).Value, defaults.at(r).Value) << r;
        EXPECT_FALSE(state.DataChanged);
        EXPECT_DOUBLE_EQ(state.params.U1, 220);
    });
    runProgram();
}

// F5 in the status line (key and click) and the menu item all open the dialog.
TEST_F(ProgTest, ParameterDialogFromStatusLineAndMenu) {
    int opened = 0;
    auto expectDialog = [&] {
        backend.then([&] {
            EXPECT_TRUE(rowContains(backend, 1, "Ввод параметров"));
            if (screenContains(backend, "Ввод параметров")) ++opened;
        });
        backend.key(tv::kbEsc);
    };
    pastAbout();
    backend.key(tv::kbF5);
    expectDialog();
    backend.click({30, 24}); // "F5 - Ввод данных"
    expectDialog();
    backend.key(tv::kbF10);
    backend.key(tv::kbEnter);
    backend.key(tv::kbEnter); // "~И~зменение данных"
    expectDialog();
    runProgram();
    EXPECT_EQ(opened, 3);
}

} // namespace
} // namespace tolv::app
