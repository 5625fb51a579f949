// The three calculation commands: each runs its chain of dialogs, computations,
// tables and the final selection with the graph screen, then returns to the desktop.
#include "app/printing/printer.h"
#include "app/runs/energy.h"
#include "app/runs/external.h"
#include "app/runs/regulation.h"
#include "app/shell/application.h"
#include "app/shell/graph_screen.h"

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
    runExternal(run);
}

void TProg::CalcPower() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment(), graphUnit()));
    runEnergy(run);
}

void TProg::CalcAdjust() {
    Printer printer(printerFolder(environment()));
    RunContext run(*this, state(), printer, programGraphScreen(environment(), graphUnit()));
    runRegulation(run);
}

} // namespace tolv::app
