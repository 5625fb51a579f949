#pragma once
// Runs the ngspice simulator in batch mode, one process per operating point,
// several at a time. Each run leaves its netlist and its output in the
// working folder, so a doubtful point can be rerun and looked at by hand.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "spice/simulation_result.h"

namespace tolv::spice {

struct SimulationJob {
    std::string name;    // file stem in the working folder
    std::string netlist; // text of the netlist
    // Run as NAME-retry when the first run fails: the same circuit with other
    // time steps, since a stalled step rarely recurs on another step sequence.
    std::string fallback;
};

// The result, or why there is none (the simulator missing, stopped early, or
// printed no values).
using SimulationOutcome = std::variant<SimulationResult, std::string>;

class Simulator {
public:
    Simulator(std::filesystem::path folder, int workers, std::string program = "ngspice");

    // Runs every job, at most `workers` at once; the outcomes in job order.
    std::vector<SimulationOutcome> run(const std::vector<SimulationJob>& jobs) const;

    int workers() const { return workers_; }

private:
    SimulationOutcome runOne(const std::string& name, const std::string& netlist) const;

    std::filesystem::path folder_;
    int workers_;
    std::string program_;
};

} // namespace tolv::spice
