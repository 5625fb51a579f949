// The whole program in tmux in each language: the desktop, the parameter dialog, the
// three runs to their graph screens, writing and reading the data file, and leaving.
// Every screen of the English walk is free of Cyrillic letters; the Russian walk
// shows the Russian texts on the same screens.
#include "common/required_tool.h"
#include "tmux_session.h"

namespace tolv::e2e {
namespace {

struct Walk {
    const char* name;
    const char* environment; // how the language is chosen
    bool english;
};

// A step: keys to send, literal text to type (after the keys), and the text each
// language then shows (with a leading "!", the text that then is gone).
struct Step {
    const char* keys;
    const char* typed;
    const char* russian;
    const char* english;
};

// Cyrillic letters (U+0400 … U+04FF) in a UTF-8 screen.
bool hasCyrillic(const std::string& screen) {
    for (unsigned char c : screen)
        if (c == 0xD0 || c == 0xD1) return true;
    return false;
}

constexpr Step kSteps[] = {
    {"", "", "О программе", "About"},
    {"Enter", "", " Alt+X - Выход  F10 - Меню  F5 - Ввод данных",
     " Alt+X - Exit  F10 - Menu  F5 - Enter data"},
    {"", "", "  Исходные данные  Выбор характеристик", "  Source data  Characteristics"},
    // F1 on the desktop, in the status line and in the menu bar.
    {"", "", "F1 - Помощь", "F1 - Help"},
    {"F1", "", "Клавиши рабочего стола", "Keys of the desktop"},
    {"Escape", "", "!Клавиши рабочего стола", "!Keys of the desktop"},
    {"", "", "Выбор характеристик  Помощь", "Characteristics  Help"},
    // The menus.
    {"F10 Enter", "", "Изменение данных", "Edit data"},
    {"Escape Escape", "", "!Изменение данных", "!Edit data"},
    // The parameter dialog and one value changed.
    {"F5", "", "Ввод параметров", "Parameters"},
    {"", "", "Первичное напряжение ( фазное )", "Primary voltage ( phase )"},
    {"", "", "Обозн   Един Значение", "Symbol  Unit Value"},
    // Its help names every parameter's symbol, unit, range and default.
    {"F1", "", "U1, В, от -999.99 до 999.99, по умолчанию 220",
     "U1, V, from -999.99 to 999.99, default 220"},
    {"Escape", "", "!по умолчанию 220", "!default 220"},
    {"Enter", "", "В, от -999.99 до 999.99", "V, from -999.99 to 999.99"},
    {"", "230", "Смена значения", "Change value"},
    {"Enter", "", "│ 230", "│ 230"},
    {"M-o", "", " Alt+X - Выход", " Alt+X - Exit"},
    // F6: one angle, 25 points, the table, the final selection and the graph screen.
    {"F6", "", "Выберите вид расчёта", "Choose the run kind"},
    {"Down Enter", "", "(от 1 до 5)", "(from 1 to 5)"},
    {"", "1", "Сколько значений взять ?", "How many values ?"},
    {"Enter", "", "Введите значение угла", "Enter the angle"},
    {"", "", "гр, от -", "dg, from -"},
    {"F1", "", "Клавиши окон расчёта", "Keys of a run's dialogs"},
    {"Escape", "", "!Клавиши окон расчёта", "!Keys of a run's dialogs"},
    {"Enter", "25", "Сколько точек расчитывать ?", "How many points ?"},
    {"Enter", "", "Внешние и ограничительная характеристики при A= 30.000град",
     "External and limiting characteristics at A= 30.000deg"},
    {"", "", "Макс.угол,град.", "Max angle, deg"},
    {"F1", "", "Клавиши просмотра таблицы", "Keys of the table viewer"},
    {"Escape", "", "!Клавиши просмотра таблицы", "!Keys of the table viewer"},
    {"Enter", "", "Текущая информация", "Run information"},
    {"F1", "", "Клавиши графического экрана", "Keys of the graph screen"},
    {"Escape", "", "!Клавиши графического экрана", "!Keys of the graph screen"},
    // The source data printed (into the test's printer file), then the graphs.
    {"Tab Enter", "", "Вы уверены ?", "Are you sure ?"},
    {"Enter", "", "!Вы уверены ?", "!Are you sure ?"},
    {"BTab Enter", "", "ENTER - продолжение", "ENTER - continue"},
    // Asked for a graphics output that does not exist, the picture shown instead says so.
    {"", "", "TOLV_GRAPHICS=vga: такого вывода графики нет",
     "TOLV_GRAPHICS=vga: there is no such graphics output"},
    {"Enter", "", " Alt+X - Выход", " Alt+X - Exit"},
    // F7 at a given load current.
    {"F7", "", "Расчет КПД = f(I) для ряда значений A или Uзад",
     "Efficiency = f(I) for a set of A or Ugiven"},
    {"Down Down Enter", "600", "Введите значение тока", "Enter the current"},
    {"Enter", "",
     "КПД , cos F , Nu , X , G = f (U) при Iэ = ", "Eff , cos F , Nu , X , G = f (U) at Id = "},
    {"Enter", "", "Текущая информация", "Run information"},
    {"Enter", "", "ENTER - продолжение", "ENTER - continue"},
    {"Enter", "", " Alt+X - Выход", " Alt+X - Exit"},
    // F8 at 5 A: four regulation tables, the control system's, the two questions.
    {"F8", "", "А, от ", "A, from "},
    {"", "5", "Задайте ток нагрузки", "Set the load current"},
    {"Enter", "", "Регулировочная характеристика при Id =  5 А",
     "Regulation characteristic at Id =  5 A"},
    {"Enter Enter Enter Enter", "", "На график вывести зависимость напряжения",
     "Plot the motor voltage against"},
    {"Down Enter", "", "Id=5 , Uсм-10 В, Uопmax =10 В", "Id=5 , Ub-10 V, Urefmax=10 V"},
    {"Enter Enter Enter Enter", "", "На график вывести зависимость для",
     "Plot the characteristics of a"},
    {"Down Enter", "", "Система управления:Uсм=", "Control system:Ub="},
    {"Enter", "", "ENTER - продолжение", "ENTER - continue"},
    {"Enter", "", " Alt+X - Выход", " Alt+X - Exit"},
    // F2 writes the data file, F3 reads it.
    {"F2", "LANG.DAT", "Записать файл", "Save file"},
    {"Enter", "", "Файл записан", "File saved"},
    {"Enter", "", " Alt+X - Выход", " Alt+X - Exit"},
    {"F3", "LANG.DAT", "Считать файл", "Load file"},
    {"Enter", "", "Файл считан", "File loaded"},
    {"Enter", "", " Alt+X - Выход", " Alt+X - Exit"},
    // The data read are the data written: Alt+X leaves at once, and the console
    // lines of the start are in the run's language too.
    {"M-x", "", "exit-code=0", "exit-code=0"},
    {"", "", "Инициализация завершена.", "Initialisation complete."},
};

class LanguageWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(LanguageWalk, EveryScreenSpeaksTheChosenLanguage) {
    TOLV_REQUIRE_TOOLS("tmux");
    const Walk& walk = GetParam();
    ProgramFolder folder(std::string("lang_") + walk.name,
                         {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    const std::string command =
        std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u DISPLAY "
                    "-u WAYLAND_DISPLAY ") +
        walk.environment + " TOLV_GRAPHICS=vga TOLV_STARTUP_DELAY_MS=0 TOLV_PRINTER=" +
        (folder.dir() / "paper.txt").string() + " " + (folder.dir() / "tolv").string() +
        "; echo exit-code=$?";
    TmuxSession tmux(std::string("lang_") + walk.name, command);
    ASSERT_TRUE(tmux.started());
    for (const Step& step : kSteps) {
        if (*step.keys) tmux.keys(step.keys);
        if (*step.typed) {
            // The dialog that takes the text is open before it is typed.
            ASSERT_TRUE(tmux.waitFor(walk.english ? step.english : step.russian)) << tmux.screen();
            tmux.type(step.typed);
            continue;
        }
        const std::string expected = walk.english ? step.english : step.russian;
        if (expected[0] == '!')
            ASSERT_TRUE(tmux.waitGone(expected.substr(1))) << step.keys << "\n" << tmux.screen();
        else
            ASSERT_TRUE(tmux.waitFor(expected)) << step.keys << "\n" << tmux.screen();
        const std::string screen = tmux.screen();
        if (walk.english) {
            EXPECT_FALSE(hasCyrillic(screen)) << screen;
        } else if (std::string(step.english) != step.russian && step.english[0] != '!') {
            EXPECT_EQ(screen.find(step.english), std::string::npos) << screen;
        }
    }
    EXPECT_TRUE(fs::exists(folder.dir() / "LANG.DAT"));
    // The printout speaks the run's language too.
    const std::string paper = fileBytes(folder.dir() / "paper.txt");
    EXPECT_NE(paper.find(walk.english ? "3-phase bridge circuit" : "Схема трёхфазная мостовая"),
              std::string::npos)
        << paper;
    if (walk.english) {
        EXPECT_FALSE(hasCyrillic(paper)) << paper;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageWalk,
    ::testing::Values(Walk{"default", "", false}, Walk{"c_locale", "LANG=C", false},
                      Walk{"russian_locale", "LC_ALL=ru_RU.UTF-8", false},
                      Walk{"tolv_lang_en", "TOLV_LANG=en", true},
                      // A locale that the machine need not have: only its name counts.
                      Walk{"english_locale", "LANG=en_ZA.UTF-8", true},
                      Walk{"tolv_lang_over_locale", "LC_ALL=en_US.UTF-8 TOLV_LANG=ru", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolv::e2e
