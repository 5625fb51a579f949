#pragma once
// The program's application object: menu bar, status line, the About dialog first,
// the confirmation before leaving with unsaved data, and the dispatch of the menu
// and status commands to their handlers. Every handler opens a chain of modal dialogs
// and comes back to the idle desktop.
//
//     engine::State state;
//     engine::SetDefaultValues(state);
//     TProg prog(backend, state, {exeDir, graphicsFont, &fonts});  // shows About
//     prog.run();
//
// The handlers live in their own source files: application.cpp (dispatch, menus,
// reset, leaving), data_entry_commands.cpp, data_file_commands.cpp,
// calculation_commands.cpp.
#include <filesystem>
#include <memory>

#include "app/runs/run_context.h"
#include "engine/state.h"
#include "tv/application.h"

namespace tolv::draw {
class FontRegistry;
}

namespace tolv::plot {
struct GraphUnit;
}

namespace tolv::app {

// What start-up hands the application besides the parameter set.
struct ProgramEnvironment {
    std::filesystem::path ExeDir;        // folder of the executable
    int GraphicsFont = 0;                // font number of alem.chr
    draw::FontRegistry* fonts = nullptr; // where GraphicsFont is registered (none in tests)
    // Shows a run's graphs instead of the graph screen (tests and fuzzing draw into
    // a canvas only); empty for the program's own graph screen.
    GraphScreenRunner graphScreen = {};
    // Where the user's files go (LPT1.TXT), the current folder; empty: the current one.
    std::filesystem::path WorkDir = {};
    // The folder of "egavga.bgi", which the graph screen reads; empty: ExeDir.
    std::filesystem::path DataDir = {};
};

class TProg : public tv::Application {
public:
    TProg(tv::Backend& backend, engine::State& state, ProgramEnvironment environment);
    ~TProg() override;

    void handleEvent(tv::Event& event) override;
    void showHelp(int context) override;

    void About();
    bool AllowQuit();

    // Command handlers.
    void EnterData();
    void SetDefaultValues(bool Request);
    void SaveToDisk();
    void ReadFromDisk();
    void CalcOut();
    void CalcPower();
    void CalcAdjust();

    engine::State& state() { return state_; }
    const ProgramEnvironment& environment() const { return environment_; }
    // What the graph screen keeps between showings (the external plot's previous
    // point); made at the first showing, kept as long as the program runs.
    std::unique_ptr<plot::GraphUnit>& graphUnit() { return graphUnit_; }

private:
    void InitMenuBar();
    void InitStatusLine();

    engine::State& state_;
    ProgramEnvironment environment_;
    std::unique_ptr<plot::GraphUnit> graphUnit_;
};

} // namespace tolv::app
