#pragma once
// A TProg on the headless backend with the default parameter set. The script is
// queued first (the About dialog opens in the constructor), then run() plays it.
#include <gtest/gtest.h>

#include "app/shell/application.h"
#include "engine/parameter_set.h"
#include "screen_check.h"

namespace tolv::app::testing {

class ProgTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetDefaultValues(state); }

    // Plays the queued script; true when the program ended through an accepted
    // cmQuit before the script ran out (the marker queued last was never reached).
    bool runProgram() {
        bool scriptEnded = false;
        backend.then([&] { scriptEnded = true; });
        TProg prog(backend, state, ProgramEnvironment{});
        prog.run();
        return !scriptEnded;
    }
    // Closes the About dialog.
    void pastAbout() { backend.key(tv::kbEnter); }
    // The menu command "Значения по умолчанию", which asks before the reset.
    void openResetQuestion() {
        backend.key(tv::kbF10);
        backend.key(tv::kbEnter);
        backend.key(tv::kbDown);
        backend.key(tv::kbEnter);
    }

    tv::HeadlessBackend backend;
    engine::State state;
};

// Screen row of table row `row` in the parameter dialog's list scrolled by `delta`.
inline int listScreenRow(int row, int delta) {
    return 1 + 3 + (row - 1 - delta);
}
// First screen column of the list.
inline constexpr int kListLeft = 1 + 2;

} // namespace tolv::app::testing
