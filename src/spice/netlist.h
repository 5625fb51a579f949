#pragma once
// A time-domain circuit of the converter for the ngspice simulator, built from
// the parameter set: the three-phase supply with its leakage, the valves as
// gated switches with threshold and slope resistance, the smoothing reactor
// and the motor armature with its back-EMF. Every modelling choice is stated
// in netlist.cpp beside the line it writes.
#include <optional>
#include <string>

#include "engine/state.h"
#include "os/result.h"

namespace tolv::spice {

// One simulated operating point: the control angle and the motor back-EMF
// (the DC source of the armature); the circuit is that of the parameter set.
struct OperatingPoint {
    double alphaDeg = 30;
    double backEmf = 0;
};

// How long the transient runs and where the means are taken. All times in s.
struct Timing {
    double period = 0.02;   // one supply period at 50 Hz
    int totalPeriods = 0;   // the whole transient, from a dead circuit
    int windowPeriods = 4;  // the last window, and the one before it for the settling check
    double maxStep = 10e-6; // upper bound of the simulator's time step

    double stop() const { return totalPeriods * period; }
    double lastWindowStart() const { return (totalPeriods - windowPeriods) * period; }
    double previousWindowStart() const { return (totalPeriods - 2 * windowPeriods) * period; }
    double lastPeriodStart() const { return (totalPeriods - 1) * period; }
};

// The DC loop's time constant L/R of the whole current path (the same
// inductances and resistances as the conduction relation), in s.
double loopTimeConstant(const engine::Factors& f);

// A dozen time constants rounded up to whole periods, plus the two windows.
Timing settlingTiming(const engine::Factors& f);

// Gate pulse width in degrees: a valve's conduction of 120 degrees plus the
// overlap at the overload current plus a margin, below the width at which a
// valve could take the current back from its successor.
double gatePulseWidthDeg(const engine::Parameters& p, const engine::Factors& f, double alphaDeg);

// Overlap angle in degrees at a load current in continuous conduction (from
// cos a - cos(a + g) = 2 Xa I / (sqrt 6 E2), the commutation of two phases).
double overlapDeg(const engine::Parameters& p, double alphaDeg, double current);

// Names of the measured quantities in the simulator's output.
inline constexpr const char* kMeanCurrent = "tolv_i";
inline constexpr const char* kMeanConverterVoltage = "tolv_upr";
inline constexpr const char* kMeanMotorVoltage = "tolv_udv";
inline constexpr const char* kPreviousMeanCurrent = "tolv_i_prev";
inline constexpr const char* kPreviousConverterVoltage = "tolv_upr_prev";
inline constexpr const char* kPreviousMotorVoltage = "tolv_udv_prev";
inline constexpr const char* kSmallestCurrent = "tolv_imin";
// Over the last period, of the line current of phase a: mean, mean square,
// and the means of its products with sin and cos of the supply's angle.
inline constexpr const char* kLineMean = "tolv_il";
inline constexpr const char* kLineMeanSquare = "tolv_ilsq";
inline constexpr const char* kLineSine = "tolv_ilsin";
inline constexpr const char* kLineCosine = "tolv_ilcos";
// The overlap angle in degrees, when the commutation was seen.
inline constexpr const char* kOverlapDegrees = "tolv_gamma";

// The longest transient simulated, in periods: a loop whose current settles
// more slowly would take hours of simulation per point.
inline constexpr int kMostPeriods = 1500;

// Whether the parameter set can be simulated; it fails with no supply voltage, a loop
// with no resistance or one that settles too slowly.
os::Result<> checkSimulable(const engine::Parameters& p, const engine::Factors& f);

// The netlist text, ready for `ngspice -b`: the circuit of p.TypeCirCuit, a
// transient analysis and the measurements named above.
std::string writeNetlist(const engine::Parameters& p, const engine::Factors& f,
                         const OperatingPoint& point, const Timing& timing);

} // namespace tolv::spice
