#pragma once
// Runs the ngspice simulator in batch mode, one process per operating point,
// several at a time. Each run leaves its netlist and its output in the
// working folder, so a doubtful point can be rerun and looked at by hand.
// Both are written by the program's one output writer; the simulator's output
// comes through a pipe, and a run that outlives its time limit is ended with
// its whole process group.
#include <filesystem>
#include <string>
#include <vector>

#include "os/result.h"
#include "spice/simulation_result.h"

namespace tolv::spice {

struct SimulationJob {
    std::string name;    // file stem in the working folder
    std::string netlist; // text of the netlist
    // Run as NAME-retry when the first run fails: the same circuit with other
    // time steps, since a stalled step rarely recurs on another step sequence.
    std::string fallback;
    // Wall time allowed to one run (the fallback gets twice as long), s.
    double timeLimitSeconds = kDefaultTimeLimitSeconds;

    static constexpr double kDefaultTimeLimitSeconds = 600;
};

// The result, or why there is none (the simulator missing, stopped early,
// over its time limit, or printed no usable values).
using SimulationOutcome = os::Result<SimulationResult>;

// The most of a simulator's output that is kept and read; the rest is
// drained and dropped, so that a runaway printer cannot fill memory or disk.
inline constexpr std::size_t kMaxSimulatorOutputBytes = 4u << 20;

class Simulator {
public:
    Simulator(std::filesystem::path folder, int workers, std::string program = "ngspice");

    // Runs every job, at most `workers` at once; the outcomes in job order.
    std::vector<SimulationOutcome> run(const std::vector<SimulationJob>& jobs) const;

    int workers() const { return workers_; }

private:
    SimulationOutcome runOne(const std::string& name, const std::string& netlist,
                             double timeLimitSeconds) const;

    std::filesystem::path folder_;
    int workers_;
    std::string program_;
};

} // namespace tolv::spice
