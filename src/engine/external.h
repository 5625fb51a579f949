#pragma once
// The external and limiting characteristics: for each given load voltage or
// control angle one curve of converter and motor voltage, limiting voltage and
// largest control angle against the load current, from the smallest current
// the converter conducts up to the overload current Im, through the
// discontinuous and then the continuous current range.
//
// The run, with its dialogs in between, calls in this order:
//   1. CalculateFactors(state)
//   2. chooseGivenKind(state, kGivenVoltages or kGivenAngles), HowValues, the
//      values dialog and HowPoints (given_values.h)
//   3. at given voltages: givenVoltageAngles(state) and the angle table
//      (control_system.h, angle_table.h)
//   4. writeExternalTableFrame(state.table) (external_table.h)
//   5. for k = 1 ... HowValues: computeExternalCurve(state, k), then the table
//      store is shown; after an invalid curve the run ends.
#include "engine/outcome.h"
#include "engine/search_passes.h"
#include "engine/state.h"

namespace tolv::engine {

// Smallest current the external run counts with (Iyg); the minimum-current
// search steps down by half of it.
inline constexpr double kExternalLeastCurrent = 0.01;

// Curve k (1 ... HowValues) at the angle a_[18 + k] (given voltages) or zna[18 +
// k] (given angles): writes a_[k], Ca_[k], It_, Upr, Udv, E1, am_ [k][1 ...],
// Uogr, tmax[k], the working values (Egr, Igr, Imint, Amin, E1min ...), the
// caption in slot 0 and the rows 1 ... tmax[k] of the table store. Data whose
// factors or results are not finite numbers give the invalid outcome as well, and
// so does a boundary current so large that taking 0.005 A off it leaves it as it
// was: its count-down to the least current would never end.
Outcome computeExternalCurve(State& state, int k,
                             SearchPasses passes = SearchPasses::fromDecidingWindow);

} // namespace tolv::engine
