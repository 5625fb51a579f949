#pragma once
// What one transient run of the simulator measured, read from its printed
// output, and whether it may be trusted.
#include <optional>
#include <string>
#include <string_view>

#include "os/result.h"

namespace tolv::spice {

struct Means {
    double current = 0, converterVoltage = 0, motorVoltage = 0;
};

// The line current of phase a over the last period (see netlist.h).
struct LineCurrent {
    double mean = 0, meanSquare = 0, sine = 0, cosine = 0;
};

struct SimulationResult {
    Means last;                 // over the last window of whole periods
    Means previous;             // over the window just before it
    double smallestCurrent = 0; // over the last period
    std::optional<LineCurrent> line;
    std::optional<double> overlapDeg; // when the commutation was seen
};

// No current or voltage of the converter comes near this (A or V); a larger
// value is a simulator gone astray, and would make every deviation infinite.
inline constexpr double kLargestPlausibleValue = 1e7;

// Reads the values printed by the netlist's control block ("name = value"
// lines). A failure says why when the simulator stopped early or a value is
// missing, not a finite number or beyond kLargestPlausibleValue.
os::Result<SimulationResult> parseSimulatorOutput(std::string_view output);

// Whether the DC loop had settled: the mean voltages of both windows agree to
// 2e-5 and the mean currents to 2e-4 of their values (plus 0.1 mA or 0.1 mV
// for means near zero). Near the boundary the current creeps for longest; at
// the same current a change of 2e-4 moves the model's voltages by well below
// 1e-4 of their value.
bool settled(const SimulationResult& r);

} // namespace tolv::spice
