// The parameter dialog: the drawn rows, the highlight and scrolling rules, value
// edits, Cancel and the overall check.
#include <gtest/gtest.h>

#include <vector>

#include "app/dialogs/parameter_rows.h"
#include "app/dialogs/parameters.h"
#include "application_fixture.h"
#include "common/screen_block.h"
#include "engine/parameter_set.h"
#include "tv/application.h"

namespace tolv::app {
namespace {

using namespace testing;
using tolv::testing::rolesBlockIs;
using tolv::testing::screenBlockIs;

// The colours of the list's lines: group title, highlighted row, other rows.
const tolv::testing::RoleLegend kListRoles{{'g', TInputScroller::kGroupAttr},
                                           {'f', TInputScroller::kFocusedAttr},
                                           {'r', TInputScroller::kRowAttr}};

// The dialog on a bare application, for the list's own state.
class SelectParamsTest : public ::testing::Test {
protected:
    void run() {
        tv::DataRecord data{1, 0};
        app.execView(dialog, &data);
    }
    TInputScroller& list() { return dialog.list(); }
    // Presses a key `times` times, then checks the highlight and the scroll position.
    void press(tv::KeyCode key, int times, int focused, int delta) {
        for (int i = 0; i < times; ++i) backend.key(key);
        backend.then([=, this] {
            EXPECT_EQ(list().FocusedString(), focused);
            EXPECT_EQ(list().delta().y, delta) << "focused " << focused;
            // On screen: the highlighted row in 39h, in its line.
            const int y = listScreenRow(focused, delta);
            EXPECT_TRUE(
                attrsAre(backend, kListLeft, kListLeft + 73, y, TInputScroller::kFocusedAttr));
            EXPECT_EQ(cellsAt(backend, kListLeft, y, 73), list().lineText(focused));
        });
    }

    // The table is full before the dialog is built, as when F5 opens it.
    struct DefaultState {
        DefaultState() { engine::SetDefaultValues(value); }
        engine::State value;
    };

    tv::HeadlessBackend backend;
    tv::Application app{backend};
    DefaultState defaults;
    engine::State& state = defaults.value;
    TSelectParams dialog{tv::Rect(1, 0, 79, 22), state};
};

TEST_F(SelectParamsTest, OpensOnRowTwoWithRowsOneToElevenAndTheirAttributes) {
    backend.then([&] {
        EXPECT_EQ(list().FocusedString(), 2);
        EXPECT_EQ(list().delta().y, 0);
        // The whole dialog as drawn. A label starts its text one column in, so the
        // heading stands over column 50; the group titles of rows 1 and 11 are filled
        // with dashes to the width; separators in columns 47, 57 and 62 of the list.
        EXPECT_TRUE(screenBlockIs(backend, 1, 1, R"(
╔═[■]═════════════════════════ Ввод параметров ══════════════════════════════╗
║                                                                            ║
║                                                   Обозн   Един Значение    ║
║ ────── Параметры трансформатора──────────────────────────────────────────▲ ║
║  Первичное напряжение ( фазное )               │ U1      │ В  │ 220      ■ ║
║  Потери холостого хода                         │ Рxx     │ Вт │ 800      ▒ ║
║  Индуктивное сопротивление рассеяния           │ Xa      │ Ом │ 0.0121   ▒ ║
║  Коэффициент трансформации                     │ Kт      │    │ 1.85     ▒ ║
║  Приведённое активное сопротивление            │ Ra      │ Ом │ 0.0039   ▒ ║
║ ────── Параметры вентилей ───────────────────────────────────────────────▒ ║
║  Пороговое напряжение                          │ U0      │ В  │ 1.0      ▒ ║
║  Диффер. сопрот. во вкл. состоянии             │ Rт      │ Ом │ 0.00021  ▒ ║
║  Минимальный угол пред. на выключение          │ δ       │ гр │ 15       ▒ ║
║ ────── Параметры реактора ───────────────────────────────────────────────▼ ║
║                                                                            ║
║   Тип схемы                                    Форма Uon                   ║
║   ( ) Трёхфазная нулевая                       (•) косинусоидальное        ║
║   (•) Трёхфазная мостовая                      ( ) пилообразное            ║
║                                                                            ║
║       Ok     ▄                  Изменить    ▄                 Отмена   ▄   ║
║    ▀▀▀▀▀▀▀▀▀▀▀                ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                ▀▀▀▀▀▀▀▀▀▀▀   ║
╚════════════════════════════════════════════════════════════════════════════╝
)"));
        // Line 0 (row 1's title) in 0Fh, row 2 highlighted, the other rows in 17h.
        EXPECT_TRUE(rolesBlockIs(backend, kListLeft, 4, R"(
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
)",
                                 kListRoles));
        // Row 10 shows the 7Fh symbol.
        EXPECT_EQ(backend.charAt(kListLeft + 49, listScreenRow(10, 0)), 0x7F);
    });
    run();
}

TEST_F(SelectParamsTest, UpAndDownStopAtTheEndsAndSkipGroupTitles) {
    press(tv::kbUp, 1, 2, 0);
    press(tv::kbDown, 4, 6, 0);
    press(tv::kbDown, 1, 8, 0); // over the valve title
    press(tv::kbUp, 1, 6, 0);
    press(tv::kbDown, 20, 21, 10);
    press(tv::kbDown, 1, 21, 10);
    run();
}

// The first scroll comes at row 12; from 13 to 15 the list scrolls two lines at once,
// keeping the load title (row 14) in view above row 15 on the last line.
TEST_F(SelectParamsTest, DownScrollsOnlyWhenTheHighlightLeavesTheView) {
    const int expected[][2] = {{3, 0}, {4, 0},  {5, 0},  {6, 0},  {8, 0},
                               {9, 0}, {10, 0}, {12, 1}, {13, 2}, {15, 4}};
    for (const auto& e : expected) press(tv::kbDown, 1, e[0], e[1]);
    backend.then([&] {
        EXPECT_EQ(listScreenRow(15, 4), 4 + 10); // the last line of the list
        EXPECT_TRUE(textAt(backend, kListLeft, 4 + 9, "────── Параметры нагрузки"));
    });
    const int further[][2] = {{16, 5}, {17, 6}, {18, 7}, {20, 9}, {21, 10}};
    for (const auto& e : further) press(tv::kbDown, 1, e[0], e[1]);
    // Up keeps one line above the highlight: the first scroll up comes at row 13.
    press(tv::kbUp, 1, 20, 10);
    press(tv::kbUp, 1, 18, 10);
    press(tv::kbUp, 4, 13, 10);
    press(tv::kbUp, 1, 12, 10);
    press(tv::kbUp, 1, 10, 8);
    press(tv::kbUp, 5, 4, 2);
    press(tv::kbUp, 1, 3, 1);
    press(tv::kbUp, 1, 2, 0);
    run();
}

TEST_F(SelectParamsTest, ScrollBarMovesTheViewButNotTheHighlight) {
    const tv::Point downArrow{1 + 75, 1 + 13}, upArrow{1 + 75, 1 + 3};
    for (int i = 0; i < 12; ++i) backend.click(downArrow);
    backend.then([&] {
        EXPECT_EQ(list().FocusedString(), 2);
        EXPECT_EQ(list().delta().y, 10);
        // Row 2 is out of view: no line is highlighted.
        for (int y = 4; y < 15; ++y)
            EXPECT_NE(backend.attrAt(kListLeft, y), TInputScroller::kFocusedAttr);
    });
    // Down moves the highlight but does not scroll up to it; Up brings it back.
    backend.key(tv::kbDown);
    backend.then([&] {
        EXPECT_EQ(list().FocusedString(), 3);
        EXPECT_EQ(list().delta().y, 10);
    });
    press(tv::kbUp, 1, 2, 0);
    // The other way: highlight at the bottom, view scrolled to the top.
    press(tv::kbDown, 20, 21, 10);
    for (int i = 0; i < 12; ++i) backend.click(upArrow);
    backend.key(tv::kbUp);
    backend.then([&] {
        EXPECT_EQ(list().FocusedString(), 20);
        EXPECT_EQ(list().delta().y, 0);
    });
    press(tv::kbDown, 1, 21, 10);
    run();
}

// The paging keys, the wheel and the scroll bar may leave the highlight out of sight;
// Enter first scrolls it back into view (the least that shows it, as Up or Down would),
// so the value dialog edits the row the user sees highlighted.
TEST_F(SelectParamsTest, EditingScrollsTheHighlightedRowIntoViewFirst) {
    const tv::Point downArrow{1 + 75, 1 + 13}, upArrow{1 + 75, 1 + 3};
    struct Case {
        int downs;                    // Down presses that place the highlight
        std::vector<tv::Event> moves; // what then moves only the view
        int viewAfterMoves;
        int viewWhenEditing;
        const char* description;
    } cases[] = {
        {0,
         {tv::Event::keyDown(tv::kbPgDn), tv::Event::keyDown(tv::kbPgDn)},
         10,
         0,
         "Первичное напряжение ( фазное )"},
        {20, {tv::Event::keyDown(tv::kbHome)}, 0, 10, "Напряжение опорное максимальное"},
        {7, std::vector<tv::Event>(4, tv::Event::wheel({20, 8}, 1)), 10, 8,
         "Минимальный угол пред. на выключение"},
        {12, std::vector<tv::Event>(6, tv::Event::mouseDown(upArrow)), 0, 6,
         "Установившийся ток в нагрузке"},
        {3, std::vector<tv::Event>(9, tv::Event::mouseDown(downArrow)), 9, 3,
         "Коэффициент трансформации"},
    };
    // The highlight of each case, noted when the script gets there.
    int focusedOf[std::size(cases)] = {};
    for (const Case& c : cases) {
        for (int i = 0; i < c.downs; ++i) backend.key(tv::kbDown);
        int& focused = focusedOf[&c - cases];
        backend.then([&] { focused = list().FocusedString(); });
        for (const tv::Event& e : c.moves) backend.push(e);
        backend.then([&] {
            EXPECT_EQ(list().delta().y, c.viewAfterMoves) << c.description;
            EXPECT_EQ(list().FocusedString(), focused) << c.description;
        });
        backend.key(tv::kbEnter);
        backend.then([&] {
            EXPECT_EQ(list().delta().y, c.viewWhenEditing) << c.description;
            EXPECT_TRUE(screenContains(backend, "Смена значения"));
            EXPECT_TRUE(screenContains(backend, c.description));
            // The edited row is highlighted in its line, left of the value dialog.
            const int y = listScreenRow(focused, c.viewWhenEditing);
            EXPECT_TRUE(
                attrsAre(backend, kListLeft, kListLeft + 7, y, TInputScroller::kFocusedAttr))
                << c.description;
        });
        backend.key(tv::kbEsc); // the value dialog
        for (int i = 0; i < 20; ++i) backend.key(tv::kbUp);
    }
    run();
}

// A click on a parameter row highlights it, whatever part of the list is in view; a
// click on a group title leaves the highlight; a double click also opens the value
// dialog of the row.
TEST_F(SelectParamsTest, ClickHighlightsTheParameterRowUnderThePointer) {
    auto clickRow = [&](int row, int delta, bool twice = false) {
        backend.click({kListLeft + 5, listScreenRow(row, delta)}, twice);
    };
    const int clicks[][2] = {{5, 5}, {7, 5}, {10, 10}, {1, 10}, {9, 9}};
    for (const auto& c : clicks) {
        clickRow(c[0], 0);
        backend.then([&] {
            EXPECT_EQ(list().FocusedString(), c[1]) << "row " << c[0];
            EXPECT_TRUE(attrsAre(backend, kListLeft, kListLeft + 73, listScreenRow(c[1], 0),
                                 TInputScroller::kFocusedAttr));
        });
    }
    backend.key(tv::kbEnd); // view at its bottom: rows 11 ... 21
    clickRow(18, 10);
    backend.then([&] { EXPECT_EQ(list().FocusedString(), 18); });
    backend.key(tv::kbDown); // Up and Down go on from the clicked row
    backend.then([&] { EXPECT_EQ(list().FocusedString(), 20); });
    clickRow(16, 10, true);
    backend.then([&] {
        EXPECT_EQ(list().FocusedString(), 16);
        EXPECT_TRUE(screenContains(backend, "Смена значения"));
        EXPECT_TRUE(textAt(backend, 10 + 23, 1 + 6 + 4, " 0.0099 "));
    });
    backend.key(tv::kbEsc);
    run();
}

TEST_F(SelectParamsTest, OverallCheckTakesRadioSettingsEvenWhenItRefuses) {
    state.MyColl.ChangeValue(21, cp866("10.5"));
    backend.key(tv::kbTab); // the circuit buttons
    backend.key(tv::kbUp);  // the zero circuit
    backend.key(tv::altLatinKey('o'));
    backend.then([&] {
        EXPECT_TRUE(rowContains(backend, 1 + 4, "Внимание !!!"));
        EXPECT_TRUE(screenContains(backend, "Сумма модулей напряжений смещения"));
        EXPECT_TRUE(screenContains(backend, "и опорного максимального"));
        EXPECT_TRUE(screenContains(backend, "не должна быть больше 20"));
        const engine::Parameters& p = state.params;
        EXPECT_EQ(p.TypeCirCuit, engine::tcNul);
        EXPECT_EQ(p.n, 1);
        EXPECT_EQ(p.m, 3);
        EXPECT_DOUBLE_EQ(p.k1, 1.17);
        EXPECT_DOUBLE_EQ(p.Uon, 10.5);
        EXPECT_DOUBLE_EQ(p.Ucm, -10);
    });
    backend.key(tv::kbEnter); // closes the message; the dialog stays
    backend.then([&] {
        EXPECT_FALSE(screenContains(backend, "Внимание !!!"));
        EXPECT_TRUE(rowContains(backend, 1, "Ввод параметров"));
    });
    run();
}

// In the whole program: edits, Cancel, and the voltage rule through the value dialog.
class EnterDataTest : public ProgTest {
protected:
    // Opens the value dialog on the highlighted row, types `text` over it, accepts.
    void editTo(std::string_view utf8) {
        backend.key(tv::kbEnter);
        backend.type(cp866(utf8));
        backend.key(tv::kbEnter);
    }
};

TEST_F(EnterDataTest, ValueDialogShowsTheRowAndItsTextWithoutTrailingBlanks) {
    pastAbout();
    backend.key(tv::kbF5);
    backend.key(tv::kbEnter);
    backend.then([&] {
        // The value dialog over the list: the row's description, its text trimmed
        // of the blanks it is stored with, the unit and the range it accepts.
        EXPECT_TRUE(screenBlockIs(backend, 10, 1 + 6, R"(
╔═[■]══════════════ Смена значения ═══════════════════╗
║                                                     ║
║           Первичное напряжение ( фазное )           ║
║                                                     ║
║                       220                           ║
║               В, от -999.99 до 999.99               ║
║     Ввод    ▄                           Отмена   ▄  ║
║   ▀▀▀▀▀▀▀▀▀▀▀                          ▀▀▀▀▀▀▀▀▀▀▀  ║
╚═════════════════════════════════════════════════════╝
)"));
    });
    backend.key(tv::kbEsc);
    backend.then([&] { EXPECT_EQ(state.MyColl.at(2).Value, "220"); });
    backend.key(tv::altLatinKey('o'));
    runProgram();
    EXPECT_EQ(state.MyColl.at(2).Value, "220");
    EXPECT_TRUE(state.DataChanged);
}

TEST_F(EnterDataTest, CancelPutsBackEveryTextWithItsBlanks) {
    pastAbout();
    backend.key(tv::kbF5);
    editTo("5");
    backend.then([&] { EXPECT_EQ(state.MyColl.at(2).Value, "5"); });
    backend.key(tv::kbEsc);
    runProgram();
    EXPECT_EQ(state.MyColl.at(2).Value, cp866("220    "));
    EXPECT_FALSE(state.DataChanged);
    EXPECT_DOUBLE_EQ(state.params.U1, 220);
}

TEST_F(EnterDataTest, RefusedValueIsNeverStored) {
    pastAbout();
    backend.key(tv::kbF5);
    editTo("1000");
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "между -999.99 и 999.99 !")); });
    backend.key(tv::kbEnter); // closes the error dialog
    backend.key(tv::kbEsc);   // cancels the value dialog: the old text, trimmed
    backend.then([&] { EXPECT_EQ(state.MyColl.at(2).Value, "220"); });
    backend.key(tv::kbEsc);
    runProgram();
}

TEST_F(EnterDataTest, ControlVoltagesSumOfTwentyPassesAndMoreIsRefused) {
    pastAbout();
    backend.key(tv::kbF5);
    for (int i = 0; i < 15; ++i) backend.key(tv::kbDown); // row 21, Uon
    editTo("10.5");
    backend.key(tv::altLatinKey('o'));
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Внимание !!!"));
        EXPECT_FALSE(state.DataChanged);
    });
    backend.key(tv::kbEnter);
    editTo("10");
    backend.key(tv::altLatinKey('o'));
    backend.then([&] {
        EXPECT_FALSE(screenContains(backend, "Ввод параметров"));
        EXPECT_TRUE(state.DataChanged);
        EXPECT_DOUBLE_EQ(state.params.Uon, 10);
        EXPECT_DOUBLE_EQ(state.params.Ucm, -10);
    });
    runProgram();
    EXPECT_EQ(state.MyColl.at(21).Value, "10");
}

TEST_F(EnterDataTest, RadioChoicesReachTheSettingsOnOkAndNotOnCancel) {
    pastAbout();
    backend.key(tv::kbF5);
    backend.key(tv::kbTab);
    backend.key(tv::kbUp); // zero circuit
    backend.key(tv::kbTab);
    backend.key(tv::kbDown); // sawtooth
    backend.key(tv::kbEsc);
    backend.then([&] {
        EXPECT_EQ(state.params.TypeCirCuit, engine::tcMost);
        EXPECT_EQ(state.params.TypeBasicVoltage, engine::tvCos);
    });
    backend.key(tv::kbF5);
    backend.key(tv::kbTab);
    backend.key(tv::kbUp);
    backend.key(tv::kbTab);
    backend.key(tv::kbDown);
    backend.key(tv::altLatinKey('o'));
    backend.then([&] {
        EXPECT_EQ(state.params.TypeCirCuit, engine::tcNul);
        EXPECT_EQ(state.params.TypeBasicVoltage, engine::tvPila);
        EXPECT_EQ(state.params.m, 3);
    });
    // The dialog opens again with the choices made.
    backend.key(tv::kbF5);
    backend.then([&] {
        EXPECT_TRUE(rowContains(backend, 17, "(•) Трёхфазная нулевая"));
        EXPECT_TRUE(rowContains(backend, 18, "(•) пилообразное"));
    });
    backend.key(tv::kbEsc);
    runProgram();
}

// Values that leave a derived factor undefined are named in the message, and the
// dialog stays open with them.
TEST_F(EnterDataTest, SetWithUndefinedFactorsIsRefusedNamingItsParameters) {
    struct Case {
        std::vector<std::pair<int, std::string>> downsAndTexts; // Down presses, then a text
        std::vector<std::string> named;
    } cases[] = {
        {{{3, "0"}}, {"Kт равно 0 или близко к 0"}},
        {{{0, "0"}}, {"U1 равно 0 или близко к 0"}},
        {{{0, "-0"}}, {"U1 равно 0 или близко к 0"}},
        {{{4, "0"}, {2, "0"}, {3, "0"}, {2, "0"}}, {"Ra, Rт, Rp, Rя все равны 0 или близки к 0"}},
        {{{3, "-0"}}, {"Kт равно 0 или близко к 0"}},
        {{{0, "0"}, {3, "0"}}, {"Kт равно 0 или близко к 0", "U1 равно 0 или близко к 0"}},
    };
    pastAbout();
    for (const Case& c : cases) {
        backend.key(tv::kbF5);
        for (const auto& [downs, text] : c.downsAndTexts) {
            for (int i = 0; i < downs; ++i) backend.key(tv::kbDown);
            editTo(text);
        }
        backend.key(tv::altLatinKey('o'));
        backend.then([&] {
            EXPECT_TRUE(screenContains(backend, "Коэффициенты схемы не определены"));
            for (const std::string& n : c.named) EXPECT_TRUE(screenContains(backend, n)) << n;
            EXPECT_FALSE(state.DataChanged);
        });
        backend.key(tv::kbEnter); // the message closes; the dialog stays
        backend.then([&] { EXPECT_TRUE(rowContains(backend, 1, "Ввод параметров")); });
        backend.key(tv::kbEsc);
    }
    runProgram();
    EXPECT_DOUBLE_EQ(state.params.U1, 220);
    EXPECT_DOUBLE_EQ(state.params.Ktr, 1.85);
}

// A refused "Ok" loads the variables and constants from the dialog; Cancel puts
// back those of the restored table, with the factors.
TEST_F(EnterDataTest, CancelAfterRefusedOkPutsBackVariablesConstantsAndFactors) {
    pastAbout();
    engine::State before = state;
    backend.key(tv::kbF5);
    editTo("100");
    for (int i = 0; i < 15; ++i) backend.key(tv::kbDown); // row 21, Uon
    editTo("10.5");
    backend.key(tv::kbTab);
    backend.key(tv::kbUp); // the zero circuit
    backend.key(tv::altLatinKey('o'));
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Внимание !!!"));
        EXPECT_DOUBLE_EQ(state.params.U1, 100);
        EXPECT_EQ(state.params.m, 3);
    });
    backend.key(tv::kbEnter);
    backend.key(tv::kbEsc);
    runProgram();
    EXPECT_DOUBLE_EQ(state.params.U1, 220);
    EXPECT_DOUBLE_EQ(state.params.Uon, 10);
    EXPECT_EQ(state.params.TypeCirCuit, engine::tcMost);
    EXPECT_EQ(state.params.m, 6);
    EXPECT_EQ(state.params.n, 2);
    EXPECT_DOUBLE_EQ(state.params.k1, 2.34);
    EXPECT_DOUBLE_EQ(state.factors.Umax, before.factors.Umax);
    EXPECT_DOUBLE_EQ(state.factors.Ud, before.factors.Ud);
}

} // namespace
} // namespace tolv::app
