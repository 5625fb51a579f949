// The three calculation commands: each runs its chain of dialogs, computations,
// tables and the final selection with the graph screen, then returns to the desktop.
#include "app/adjust_run.h"
#include "app/graph_screen_runner.h"
#include "app/out_run.h"
#include "app/power_run.h"
#include "app/printer.h"
#include "app/prog.h"

namespace tolv::app {

namespace {
// LPT1.TXT goes to the working folder, never into an installed program's folder.
std::filesystem::path printerFolder(const ProgramEnvironment& environment) {
    std::error_code ec;
    return environment.WorkDir.empty() ? std::filesystem::current_path(ec) : environment.WorkDir;
}

} // namespace

void TProg::CalcOut() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment(), graphUnit()));
    runCalcOut(run);
}

void TProg::CalcPower() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment(), graphUnit()));
    runCalcPower(run);
}

void TProg::CalcAdjust() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment(), graphUnit()));
    runCalcAdjust(run);
}

} // namespace tolv::app
