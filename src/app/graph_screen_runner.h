#pragma once
// The graph screen of the program: the plot a selection names, on the display chosen
// automatically (TOLV_GRAPHICS may name one), until the user leaves it with Enter.
#include "app/prog.h"
#include "app/run_context.h"

namespace tolv::app {

GraphScreenRunner programGraphScreen(const ProgramEnvironment& environment);

} // namespace tolv::app
