#pragma once
// The run of the energy characteristics (F7): the mode list, then for modes 0 and 1
// the kind of given values, their number (mode 0), the values, the number of points,
// at given voltages the angle table, and per curve the wait window, the computation
// and the table; for mode 2 the given current and its table; at the end the final
// selection. Cancel anywhere ends the run with nothing more shown; the header and
// wait windows go with it.
#include "app/runs/run_context.h"

namespace tolv::app {

void runEnergy(RunContext& run);

} // namespace tolv::app
