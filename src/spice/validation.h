#pragma once
// The side-by-side of the engine and the circuit simulation: operating points
// chosen along the external characteristic of each circuit at a few control
// angles, each simulated at the back-EMF that the engine gives for a target
// current, then compared with the engine at the current the simulation
// reached; and the boundary current of the simulation, found by bisection on
// the back-EMF.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/energy_power_factors.h"
#include "engine/state.h"
#include "spice/model_point.h"
#include "spice/netlist.h"
#include "spice/simulator.h"

namespace tolv::spice {

// Largest deviations that pass, in percent of the model's value; a voltage
// deviation of at most `volts` passes too (for voltages near zero, where a
// share says nothing).
struct Limits {
    double discontinuousPercent = 0.1;
    double continuousPercent = 1.0;
    double boundaryPercent = 0.1;
    double volts = 0;
    // Where the boundary current moves with the overlap, a point near it may
    // be in the other regime in the simulation: shown, not failed.
    bool regimesMayDiffer = false;
};

struct ValidationCase {
    // Parameter changes from the base set (symbols as in the parameter
    // table), and a short name for them in the tables.
    std::string set = "defaults";
    std::vector<std::pair<std::string, double>> changes;
    engine::CircuitType circuit = engine::tcMost; // TypeCirCuit
    double alphaDeg = 30;
    // Targets as fractions: of the way from the smallest to the boundary
    // current (discontinuous), and of the overload current Im (continuous).
    std::vector<double> discontinuous, continuous;
    // Back-EMFs to simulate as given, beside the targets above.
    std::vector<double> backEmfs;
    bool boundary = true; // search the boundary current at this angle
    // A continuous point just above the boundary current, where the current
    // at commutation is smallest against its mean.
    bool nearBoundary = false;
    Limits limits;
};

struct ValidationPlan {
    std::vector<ValidationCase> cases;
};

// One set at the model's edge from each region of the full plan, a point or
// two in each range, with the limits of its region.
ValidationPlan quickPlan();
// Regions of the parameter space in both circuits: the defaults, large
// leakage reactance (overlap to 60 degrees and beyond), short and long L/R,
// high and low supply voltage; angles from near 0 to near 90 degrees, points
// near the boundary current and deep in the continuous range.
ValidationPlan fullPlan();

// What the line current of phase a over the last period gives: the overlap
// (where the commutation was seen), the displacement factor of its
// fundamental against the phase voltage, the distortion factor (fundamental
// over the RMS of its alternating part: the line current of the zero circuit's
// transformer carries no direct part) and the power factor.
struct SimulatedEnergy {
    std::optional<double> gammaDeg;
    double cosPhi = 0, nu = 0, chi = 0;
};
std::optional<SimulatedEnergy> simulatedEnergy(const SimulationResult& r);

// The three simplifications of the continuous formulas, each as the share of
// the voltage deviation (simulation - model, V) that it explains at a point:
// the commutation drop taken at the mean current where the simulated overlap
// says how much current was commutated; the resistance of transformer and
// valves counted whole during the overlap, when two phases share the current;
// and the rounded k1 against the exact factor of the circuit.
struct Explanation {
    double commutation = 0, overlapResistance = 0, rounding = 0;
    double total() const { return commutation + overlapResistance + rounding; }
};
Explanation explainDeviation(const engine::Parameters& p, double alphaDeg, double current,
                             double simulatedOverlapDeg);

struct ComparedPoint {
    size_t caseIndex = 0; // in ValidationReport::cases
    engine::CircuitType circuit = engine::tcMost;
    double alphaDeg = 0, backEmf = 0;
    bool simulated = false; // false: `problem` says why
    std::string problem;
    double current = 0;
    Regime simRegime = Regime::continuous;
    bool modelKnown = false; // false below the model's smallest current
    ModelPoint model;
    double converterVoltage = 0, motorVoltage = 0; // simulated means
    bool settled = false;
    std::optional<SimulatedEnergy> energy;           // of the simulation
    std::optional<engine::PowerFactors> modelEnergy; // of the model at `current`
    std::optional<Explanation> explained;            // continuous, overlap seen
};

struct BoundaryResult {
    size_t caseIndex = 0;
    engine::CircuitType circuit = engine::tcMost;
    double alphaDeg = 0;
    double modelCurrent = 0;
    bool found = false;
    std::string problem;
    double simCurrent = 0;                     // mean of the currents at the bracket's ends
    double currentSpan = 0;                    // how far apart those currents are
    double emfContinuous = 0, emfStopping = 0; // the final bracket of the back-EMF
    int simulations = 0;
};

struct ValidationReport {
    std::vector<ValidationCase> cases;
    std::vector<ComparedPoint> points;
    std::vector<BoundaryResult> boundaries;
};

// Runs the plan with the parameter set of `base` (its circuit is replaced by
// each case's, and the case's changes are made).
ValidationReport runValidation(const engine::State& base, const ValidationPlan& plan,
                               const Simulator& simulator);

// Deviation of a simulated value from the model's, in V and percent.
double deviationPercent(double simulated, double model);

// Every way the report fails the limits, one line each; empty when it passes.
std::vector<std::string> validationFailures(const ValidationReport& report);

// The state of the parameter set in another circuit, with its factors.
engine::State stateInCircuit(const engine::State& base, engine::CircuitType circuit);
// ... and with the case's changes; fails when a change names no parameter.
os::Result<engine::State> stateOfCase(const engine::State& base, const ValidationCase& c);

// The limits of the point's or boundary's case (the defaults when the report
// holds no cases).
const Limits& limitsOf(const ValidationReport& report, size_t caseIndex);

// Per-simulation wall time allowed for a netlist of this timing, s: a margin
// over the steps it takes at its largest step.
double timeLimitSeconds(const Timing& timing);

} // namespace tolv::spice
