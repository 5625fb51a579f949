#pragma once
// The side-by-side of the engine and the circuit simulation: operating points
// chosen along the external characteristic of each circuit at a few control
// angles, each simulated at the back-EMF that the engine gives for a target
// current, then compared with the engine at the current the simulation
// reached; and the boundary current of the simulation, found by bisection on
// the back-EMF.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/state.h"
#include "spice/model_point.h"
#include "spice/simulator.h"

namespace tolv::spice {

struct ValidationCase {
    std::uint8_t circuit = engine::tcMost; // TypeCirCuit
    double alphaDeg = 30;
    // Targets as fractions: of the way from the smallest to the boundary
    // current (discontinuous), and of the overload current Im (continuous).
    std::vector<double> discontinuous, continuous;
    // Back-EMFs to simulate as given, beside the targets above.
    std::vector<double> backEmfs;
    bool boundary = true; // search the boundary current at this angle
};

struct ValidationPlan {
    std::vector<ValidationCase> cases;
};

// Bridge at 30 degrees: two points in each range and the boundary.
ValidationPlan quickPlan();
// Both circuits at 30 and 60 degrees, five points in each range and the boundary.
ValidationPlan fullPlan();

struct ComparedPoint {
    std::uint8_t circuit = engine::tcMost;
    double alphaDeg = 0, backEmf = 0;
    bool simulated = false; // false: `problem` says why
    std::string problem;
    double current = 0;
    Regime simRegime = Regime::continuous;
    bool modelKnown = false; // false below the model's smallest current
    ModelPoint model;
    double converterVoltage = 0, motorVoltage = 0; // simulated means
    bool settled = false;
};

struct BoundaryResult {
    std::uint8_t circuit = engine::tcMost;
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
    std::vector<ComparedPoint> points;
    std::vector<BoundaryResult> boundaries;
};

// Largest deviations that pass: percent of the model's value.
inline constexpr double kDiscontinuousLimitPercent = 0.1;
inline constexpr double kContinuousLimitPercent = 1.0;
inline constexpr double kBoundaryLimitPercent = 0.1;

// Runs the plan with the parameter set of `base` (its circuit is replaced by
// each case's).
ValidationReport runValidation(const engine::State& base, const ValidationPlan& plan,
                               const Simulator& simulator);

// Deviation of a simulated value from the model's, in V and percent.
double deviationPercent(double simulated, double model);

// Every way the report fails the limits, one line each; empty when it passes.
std::vector<std::string> validationFailures(const ValidationReport& report);

// The state of the parameter set in another circuit, with its factors.
engine::State stateInCircuit(const engine::State& base, std::uint8_t circuit);

} // namespace tolv::spice
