#pragma once
// The run of the external and limiting characteristics (F6): the kind of given
// values, their number, the values, the number of points, at given voltages the
// angle table, then per curve the wait window, the computation and the table, and at
// the end the final selection. Cancel anywhere ends the run with nothing more shown;
// the header and wait windows go with it.
#include "app/runs/run_context.h"

namespace tolv::app {

void runExternal(RunContext& run);

} // namespace tolv::app
