#pragma once
// The run of the regulation characteristics (F8): the load current, the four curves
// with their tables, the question against what the graph is drawn, for the control
// voltage the four control-system tables and the converter question, and the final
// selection. Cancel anywhere ends the run with nothing more shown; the header window
// goes with it.
#include "app/runs/run_context.h"

namespace tolv::app {

void runRegulation(RunContext& run);

} // namespace tolv::app
