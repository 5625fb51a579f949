// The three calculation commands. Their runs (given values, tables, graphs) are
// built separately; until they are wired in here, each menu item says so.
#include "app/graph_screen_runner.h"
#include "app/out_run.h"
#include "app/power_run.h"
#include "app/printer.h"
#include "app/prog.h"
#include "text/literal.h"
#include "tv/message_box.h"

namespace tolv::app {

using namespace text::literals;

namespace {
std::filesystem::path printerFolder(const ProgramEnvironment& environment) {
    return environment.ExeDir.empty() ? Printer::executableDir() : environment.ExeDir;
}

void notYetAvailable(TProg& prog, std::string_view what) {
    std::string text = std::string("\x03"_866) + std::string(what) +
                       std::string("\r\x03будут доступны в следующей версии."_866);
    tv::messageBox(prog, text, tv::mfInformation | tv::mfOKButton);
}
} // namespace

void TProg::CalcOut() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment()));
    runCalcOut(run);
}

void TProg::CalcPower() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment()));
    runCalcPower(run);
}

void TProg::CalcAdjust() {
    notYetAvailable(*this, "Регулировочные характеристики"_866);
}

} // namespace tolv::app
