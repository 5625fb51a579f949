#pragma once
// The graph screen of the program: the plot a selection names, on the display chosen
// automatically (TOLV_GRAPHICS may name one), until the user leaves it with Enter.
#include "app/runs/run_context.h"
#include "app/shell/application.h"

namespace tolv::app {

// `unit` is the program's graph unit (made here at the first showing).
GraphScreenRunner programGraphScreen(const ProgramEnvironment& environment,
                                     std::unique_ptr<plot::GraphUnit>& unit);

} // namespace tolv::app
