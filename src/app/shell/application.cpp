/*
 * Sets up the desktop and routes commands to their handlers. Menu and status line entries carry
 * command numbers only; handleEvent matches the resulting command events and calls the handlers
 * before the framework gets its turn. The handlers work on the one engine::State that the
 * constructor takes by reference, so it must outlive the application. Its DataChanged flag decides
 * whether leaving needs a question.
 */
#include "app/shell/application.h"

#include "plot/graph_unit.h"

#include "app/dialogs/about.h"
#include "app/shell/commands.h"
#include "app/views/help.h"
#include "engine/parameter_set.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/history.h"
#include "tv/menu_bar.h"
#include "tv/message_box.h"
#include "tv/status_line.h"

namespace tolv::app {

using namespace text::literals;

TProg::TProg(tv::Backend& backend, engine::State& state, ProgramEnvironment environment)
    : tv::Application(backend), state_(state), environment_(std::move(environment)) {
    InitMenuBar();
    InitStatusLine();
    // The About dialog is the first thing the user sees.
    tv::Event about = tv::Event::commandEvent(cmAbout);
    // Goes through the normal dispatch, which runs the dialog modally, so the constructor returns
    // only after it is closed. The menu bar and status line are set up first and are in place
    // behind it.
    handleEvent(about);
}

TProg::~TProg() {
    // The history lists belong to the framework's session and go with it.
    tv::History::clear();
}

void TProg::InitMenuBar() {
    using tv::MenuItem;
    // A shortcut is given twice, as the key code that acts and as the text shown beside the entry,
    // so the two must be changed together. Tildes enclose the highlighted letter.
    std::vector<MenuItem> data{
        MenuItem::item(std::string("~И~зменение данных"_tr), tv::cmNew, tv::kbF5, "F5"),
        MenuItem::item(std::string("Значения по ~у~молчанию"_tr), cmSetDefault),
        MenuItem::separatorLine(),
        MenuItem::item(std::string("~С~читать с диска"_tr), tv::cmOpen, tv::kbF3, "F3"),
        MenuItem::item(std::string("~З~аписать на диск"_tr), tv::cmSave, tv::kbF2, "F2"),
        MenuItem::item(std::string("~В~ыход"_tr), tv::cmQuit, tv::kbAltX, "Alt+X"),
    };
    std::vector<MenuItem> characteristics{
        MenuItem::item(std::string("~В~нешние и ограничительные"_tr), cmCalcOut, tv::kbF6, "F6"),
        MenuItem::item(std::string("~Э~нергетические"_tr), cmCalcPower, tv::kbF7, "F7"),
        MenuItem::item(std::string("~Р~егулировочные"_tr), cmCalcAdjust, tv::kbF8, "F8"),
    };
    tv::Menu menu{{MenuItem::sub(std::string("Исходные данные"_tr), std::move(data)),
                   MenuItem::sub(std::string("Выбор характеристик"_tr), std::move(characteristics)),
                   MenuItem::sub(std::string("~П~омощь"_tr),
                                 {MenuItem::item(std::string("~К~лавиши и параметры"_tr),
                                                 tv::cmHelp, tv::kbF1, "F1")})}};
    setMenuBar(std::make_unique<tv::MenuBar>(tv::Rect(0, 0, tv::kScreenWidth, 1), std::move(menu)));
}

void TProg::InitStatusLine() {
    std::vector<tv::StatusItem> items{
        {std::string("~Alt+X~ - Выход"_tr), tv::kbAltX, tv::cmQuit},
        {std::string("~F10~ - Меню"_tr), tv::kbF10, tv::cmMenu},
        {std::string("~F5~ - Ввод данных"_tr), tv::kbF5, tv::cmNew},
        {std::string("~F1~ - Помощь"_tr), tv::kbF1, tv::cmHelp},
    };
    setStatusLine(std::make_unique<tv::StatusLine>(
        tv::Rect(0, tv::kScreenHeight - 1, tv::kScreenWidth, tv::kScreenHeight), std::move(items)));
}

void TProg::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::Command) {
        // The program's handlers are the only ones for their commands, so a handled
        // command ends here; cmQuit goes on to the framework unless it was refused.
        bool handled = true;
        switch (event.command) {
        case tv::cmHelp:
            showHelp(helpContextInFront());
            break;
        case tv::cmQuit:
            // A refused quit is cleared here, so the framework gets an empty event. handled is
            // false either way, which lets an accepted quit through to the base class.
            if (!AllowQuit()) event.clear();
            handled = false;
            break;
        case tv::cmNew:
            EnterData();
            break;
        case tv::cmOpen:
            ReadFromDisk();
            break;
        case tv::cmSave:
            SaveToDisk();
            break;
        case cmCalcOut:
            CalcOut();
            break;
        case cmSetDefault:
            SetDefaultValues(true);
            break;
        case cmCalcPower:
            CalcPower();
            break;
        case cmCalcAdjust:
            CalcAdjust();
            break;
        case cmAbout:
            About();
            break;
        default:
            handled = false;
            break;
        }
        if (handled) event.clear();
    }
    tv::Application::handleEvent(event);
}

void TProg::About() {
    TAboutDlg dialog;
    execView(dialog);
}

bool TProg::AllowQuit() {
    // Unchanged data needs no question; otherwise only Yes lets the program end, and closing the
    // box in another way counts as No.
    if (!state_.DataChanged) return true;
    // \x03 centres the line it starts and \r ends a line, so each of the three lines has its own
    // mark. A hexadecimal escape takes in all hex digits after it, so the text right after \x03
    // must not begin with a digit or a Latin letter from a to f.
    const std::string question = std::string(
        "\x03Исходные данные изменены и\r\x03не сохранены.\r\x03Выйти из программы ?"_tr);
    return tv::messageBox(*this, question, tv::mfWarning | tv::mfYesButton | tv::mfNoButton) ==
           tv::cmYes;
}

// With Request false the reset happens at once, without the question.
void TProg::SetDefaultValues(bool Request) {
    if (Request) {
        const std::string question =
            std::string("\x03Старые данные будут утеряны !\r\x03Продолжить ?"_tr);
        if (tv::messageBox(*this, question, tv::mfWarning | tv::mfYesButton | tv::mfNoButton) !=
            tv::cmYes)
            return;
    }
    // The engine:: prefix is needed, as the bare name would find this method instead.
    engine::SetDefaultValues(state_);
}

void TProg::showHelp(int context) {
    showHelpWindow(*this, context);
}

} // namespace tolv::app
