#pragma once
// The regulation characteristics: converter and motor voltage against the
// control angle, from the smallest angle at which the current flows up to the
// largest angle commutation allows, for four load currents: the one the user
// gives, the largest boundary current Igr, the steady current Ip and the
// overload current Im.
//
// The run, with its dialogs in between, calls in this order:
//   1. prepareRegulationRun(state)       -- factors and Igr at 90 degrees;
//                                           invalid: show the store, end the run
//   2. the header window (regulation_table.h) and the load-current dialog over
//      regulationCurrentRange(factors), which starts with currentStartText(Idz,
//      range) and checks each text against that range (verifyRegulationCurrent
//      is the same check for the command line); on OK:
//      takeRegulationCurrent(state, text)
//   3. setRegulationCurrents(state)      -- Id[1 ... 4], HowValues = 4
//   4. for a = 1 ... 4: computeRegulationCurve(state, a), then the table store
//      is shown; after an invalid curve the run ends.
//   5. startGraphChoice(state), then TKindAdjustShedule sets GraphSelect.sub
//   6. sub = gsAdjustFromVoltage: for a = 1 ... 4 writeControlVoltages(state,
//      a), then the control-system table (control_system.h); then
//      TWhatComplect sets Reverse.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/outcome.h"
#include "engine/parameter_set.h"
#include "engine/state.h"

namespace tolv::engine {

// Tolerances of the bisections, A: the smallest-angle scan and the points.
inline constexpr double kSmallestAngleTolerance = 0.01;
inline constexpr double kPointTolerance = 0.001;

// CalculateFactors, then the boundary current at 90 degrees, the largest one
// of the converter: lmax = 2*pi/m, B = pi - pi/m, B1 = B - Q, Egr, Igr.
Outcome prepareRegulationRun(State& state);

// The range of the load current: Iyg (0.01 A) ... Im.
ValueRange regulationCurrentRange(const Factors& factors);

// Why a load-current text was refused: 1 not a number, 2 outside the range.
struct CurrentFault {
    std::uint8_t retcode;
    double MinVal, MaxVal;
};

// The check of the load-current dialog; the bounds themselves pass.
std::optional<CurrentFault> verifyRegulationCurrent(std::string_view text, const Factors& factors);

// Idz = the number of a text that passed the check; it stays for later runs.
void takeRegulationCurrent(State& state, std::string_view text);

// Id[1] = Idz, Id[2] = Igr, Id[3] = Ip, Id[4] = Im; HowValues = 4.
void setRegulationCurrents(State& state);

// Curve a (1 ... 4) at the current Id[a]: Amax_[a]; the smallest angle Alfat
// (work.Alfat) when Id[a] <= Igr; then the points at 0, 10, 20, ... degrees,
// each raised to Alfat and lowered to Amax_[a], into Alfa_, Upr, Udv [a][1 ...
// tmax[a]]; the regulation rulers, the caption in slot 0 and the rows 1 ...
// tmax[a] of the table store. Invalid data: the invalid-data table under the
// regulation rulers, tmax[a] = 0.
Outcome computeRegulationCurve(State& state, int a);

// Before the graph question: GraphSelect.main = gsRegul, Reverse = 0.
void startGraphChoice(State& state);

// CountCharacterStrings = 0; for p = 1 ... tmax[a]: Uynp[a][p] from Alfa_[a][p]
// and the control-system row p in the store.
void writeControlVoltages(State& state, int a);

} // namespace tolv::engine
