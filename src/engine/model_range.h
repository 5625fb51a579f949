#pragma once
// Where the formulas of a curve leave the range in which they describe the
// converter. The numbers stay as the formulas give them; this names the points
// and why, so that every output can say so.
//   - distortion factor Nu above 1, and with it the power factor X above cos F:
//     the distortion formula holds for moderate commutation angles only;
//   - power factor X above 1;
//   - a negative commutation angle G (a negative supply voltage U1);
//   - a commutation angle above 360/m degrees (60 in the bridge, 120 in the zero
//     circuit): the next commutation starts before this one ends, which the
//     formulas do not take into account;
//   - an efficiency outside 0 ... 1;
//   - a voltage that rises with the current inside the discontinuous range (the
//     external run) or with the control angle (the regulation curves);
//   - no largest angle at the current (its cosine 1 or more): the commutation
//     does not end in time at any angle, and the angle shown is the clamped 0.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/outcome.h"
#include "engine/state.h"

namespace tolv::engine {

enum ModelRangeFault : std::uint16_t {
    kDistortionAboveOne = 1 << 0,
    kPowerFactorAboveOne = 1 << 1,
    kNegativeCommutation = 1 << 2,
    kOverlappingCommutations = 1 << 3,
    kEfficiencyOutside = 1 << 4,
    kVoltageRisesWithCurrent = 1 << 5,
    kVoltageRisesWithAngle = 1 << 6,
    kNoLargestAngle = 1 << 7,
};
inline constexpr int kModelRangeFaultKinds = 8;

// The faults of each point of a curve, [0] for point 1; 0 where it is valid.
using PointFaults = std::vector<std::uint16_t>;

// Each run marks its curve a in results.Faults[a][1 ... tmax[a]] when the curve
// is done. External curve k: its first `discontinuous` points are those of the
// discontinuous range.
void markExternalCurve(State& state, int k, int discontinuous);
// Energy curve a of mode 0 or 1 (point 1 is the no-load point), or the sweep of
// mode 2 (`sweep`, curve 1).
void markEnergyCurve(State& state, int a, bool withPowerFactors, bool sweep);
// Regulation curve a.
void markRegulationCurve(State& state, int a);

// The marks of curve a, points 1 ... tmax[a].
PointFaults faultsOf(const State& state, int a);
// Whether a point of curve a is marked.
bool curveLeavesModel(const State& state, int a);

// One line (code page 866) for each kind of fault a curve has: the points, as
// "3, 5-9", and the reason. Empty when every point is valid. `m` is the pulse
// number of the circuit.
std::vector<std::string> modelRangeNotes(const PointFaults& faults, int m);

// The notes of curve a as its run just left it: none unless the curve ended ok.
std::vector<std::string> curveNotes(const State& state, int a, Outcome outcome);

} // namespace tolv::engine
