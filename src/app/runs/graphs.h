#pragma once
// The three graph-screen plots as the program runs them: each showing prepares the
// plot (axis bounds and its changes to the shared arrays), opens the graph screen,
// draws the picture and reads keys until Enter, then closes the screen. The plot and
// its variant follow state.run.GraphSelect.
//
// A graph screen that cannot be opened (no driver file, no display) is reported in
// the result and nothing is drawn; the program goes on. A selection with no plot
// fails with no words.
#include <memory>
#include <string>

#include "engine/state.h"
#include "os/result.h"
#include "plot/graph_unit.h"
#include "plot/plot.h"
#include "show/display.h"
#include "show/graph_screen.h"

namespace tolv::app {

// External and limiting characteristics (GraphSelect.main = gsOut).
os::Result<> Schedules_Vnesh(engine::State& state, plot::GraphUnit& unit,
                             std::unique_ptr<show::Display> display = nullptr);
// Energy characteristics, the variant in GraphSelect.sub.
os::Result<> Schedules_Energ(engine::State& state, plot::GraphUnit& unit,
                             std::unique_ptr<show::Display> display = nullptr);
// Regulation characteristics, against the angle or the control voltage (GraphSelect.sub),
// for a one-set or two-set converter (Reverse).
os::Result<> Schedules_Adjust(engine::State& state, plot::GraphUnit& unit,
                              std::unique_ptr<show::Display> display = nullptr);

// The plot GraphSelect.main names; nothing shown for any other value.
os::Result<> showSelectedGraph(engine::State& state, plot::GraphUnit& unit,
                               std::unique_ptr<show::Display> display = nullptr);

// Draws the plot, shows it, and after each drawing forgets waiting keys; then reads
// keys (an extended key as 0 and its code) and draws again on those that ask for it,
// until Enter.
void runKeyLoop(plot::Plot& plot, show::GraphScreen& screen);

} // namespace tolv::app
