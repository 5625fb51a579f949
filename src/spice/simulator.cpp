/*
 * Runs a list of netlists through an external program and returns one outcome for each, in the
 * order given. A few threads take jobs from a shared counter; each job is written to a file, run
 * as a child process with its output sent to a log, and the log is parsed once the child has
 * ended. Job names become file names, so they must differ within one call.
 */
#include "spice/simulator.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "os/output_file.h"

extern char** environ;

namespace tolv::spice {

Simulator::Simulator(std::filesystem::path folder, int workers, std::string program)
    : folder_(std::move(folder)), workers_(workers < 1 ? 1 : workers),
      program_(std::move(program)) {}

std::vector<SimulationOutcome> Simulator::run(const std::vector<SimulationJob>& jobs) const {
    std::vector<SimulationOutcome> outcomes(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment gives each index to one thread, and the vector is never resized
        // meanwhile, so the outcome slots need no lock.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            outcomes[i] = runOne(jobs[i].name, jobs[i].netlist);
            // The retry replaces the first outcome, its message included; the first run's files
            // stay, because the retry has its own name.
            if (std::holds_alternative<std::string>(outcomes[i]) && !jobs[i].fallback.empty())
                outcomes[i] = runOne(jobs[i].name + "-retry", jobs[i].fallback);
        }
    };
    std::vector<std::thread> threads;
    // An empty job list starts no thread and returns an empty vector.
    const size_t count = std::min(jobs.size(), static_cast<size_t>(workers_));
    for (size_t t = 0; t < count; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return outcomes;
}

SimulationOutcome Simulator::runOne(const std::string& name, const std::string& text) const {
    const std::filesystem::path netlist = folder_ / (name + ".cir");
    const std::filesystem::path log = folder_ / (name + ".log");
    if (auto fault = os::writeFileAtomically(netlist.string(), text))
        return "cannot write " + netlist.string() + ": " + fault->reason;

    // The simulator's standard output and error both go to the log; its
    // standard input is empty so that it never waits for a key.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: standard error must be duplicated after
    // standard output has been opened on the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // argv wants writable characters, so these local copies supply them and must outlive the spawn
    // call.
    std::string prog = program_, batch = "-b", file = netlist.string();
    char* argv[] = {prog.data(), batch.data(), file.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return "cannot start " + program_ + ": " + std::strerror(rc);
    int status = 0;
    // A signal to this process can interrupt the wait; without the repeat the log could be read
    // while the child still writes it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status says little (the batch mode ends with 1 after a
    // control block); a run that was killed says enough.
    if (WIFSIGNALED(status))
        return program_ + " ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               log.string() + ")";

    std::ifstream in(log, std::ios::binary);
    std::stringstream output;
    output << in.rdbuf();
    auto result = parseSimulatorOutput(output.str());
    if (!result) return result.why() + " (" + log.string() + ")";
    return *result;
}

} // namespace tolv::spice
