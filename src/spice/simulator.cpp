#include "spice/simulator.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "os/output_file.h"

extern char** environ;

namespace tolv::spice {

namespace {

using Clock = std::chrono::steady_clock;

// After SIGTERM to the group, so long for it to go before SIGKILL.
constexpr auto kTermGrace = std::chrono::seconds(2);

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f s", s);
    return buf;
}

// Closes a descriptor once, on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Waits until the child has ended or `deadline` has passed, without reaping
// it: while it is not reaped its process ID, and so its group's, cannot be
// taken by another process. True when it has ended.
bool endedBy(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        siginfo_t info{};
        const int r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r == 0 && info.si_pid == pid) return true;
        if (r < 0 && errno != EINTR) return true; // nothing left to wait for
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Ends what is left of the child's process group (it was started as the
// leader of its own): politely first when the leader still runs. Then reaps
// the leader; its status.
int endGroupAndReap(pid_t pid, bool leaderEnded) {
    if (!leaderEnded) {
        ::kill(-pid, SIGTERM);
        endedBy(pid, Clock::now() + kTermGrace);
    }
    // Also whatever the leader started and left behind.
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

Simulator::Simulator(std::filesystem::path folder, int workers, std::string program)
    : folder_(std::move(folder)), workers_(workers < 1 ? 1 : workers),
      program_(std::move(program)) {}

std::vector<SimulationOutcome> Simulator::run(const std::vector<SimulationJob>& jobs) const {
    // Every slot is given its job's outcome before the threads are joined.
    std::vector<SimulationOutcome> outcomes(jobs.size(), os::failure("not run"));
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const SimulationJob& job = jobs[i];
            outcomes[i] = runOne(job.name, job.netlist, job.timeLimitSeconds);
            if (!outcomes[i] && !job.fallback.empty())
                outcomes[i] = runOne(job.name + "-retry", job.fallback, 2 * job.timeLimitSeconds);
        }
    };
    std::vector<std::thread> threads;
    const size_t count = std::min(jobs.size(), static_cast<size_t>(workers_));
    for (size_t t = 0; t < count; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return outcomes;
}

SimulationOutcome Simulator::runOne(const std::string& name, const std::string& text,
                                    double timeLimitSeconds) const {
    const std::filesystem::path netlist = folder_ / (name + ".cir");
    const std::filesystem::path log = folder_ / (name + ".log");
    if (auto written = os::writeFileAtomically(netlist.string(), text); !written)
        return os::failure("cannot write " + netlist.string() + ": " + written.error().reason);
    // The log is written only after the run; a name that cannot take it is
    // refused before the simulator is started for nothing.
    if (auto writable = os::checkOutputTarget(log.string()); !writable)
        return os::failure("cannot write " + log.string() + ": " + writable.error().reason);

    // Standard output and error both go into a pipe; standard input is empty
    // so that the simulator never waits for a key. The read end is not passed
    // on to the simulators that other threads start meanwhile.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return os::failure("cannot make a pipe: " + os::systemReason(errno));
    Fd readEnd{ends[0]}, writeEnd{ends[1]};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string prog = program_, batch = "-b", file = netlist.string();
    char* argv[] = {prog.data(), batch.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    writeEnd.close();
    if (rc != 0) return os::failure("cannot start " + program_ + ": " + std::strerror(rc));

    // Read until the pipe ends (every process holding it has gone) or the
    // time is up; keep at most kMaxSimulatorOutputBytes.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeLimitSeconds));
    std::string output;
    bool cut = false, late = false;
    char buf[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd p{readEnd.fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = read(readEnd.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const size_t room = kMaxSimulatorOutputBytes - output.size();
        output.append(buf, std::min(static_cast<size_t>(n), room));
        cut = cut || static_cast<size_t>(n) > room;
    }
    readEnd.close();
    const bool ended = !late && endedBy(pid, deadline);
    late = !ended;
    const int status = endGroupAndReap(pid, ended);

    std::string note;
    if (late)
        note = "\n* tolv-spice: no end within " + seconds(timeLimitSeconds) +
               "; the simulator and its process group were ended\n";
    if (cut)
        note += "\n* tolv-spice: output beyond " + std::to_string(kMaxSimulatorOutputBytes) +
                " bytes dropped\n";
    if (auto written = os::writeFileAtomically(log.string(), output + note); !written)
        return os::failure("cannot write " + log.string() + ": " + written.error().reason);

    if (late)
        return os::failure(program_ + " did not end within " + seconds(timeLimitSeconds) +
                           " and was ended with its process group (" + log.string() + ")");
    // The exit status says little (the batch mode ends with 1 after a
    // control block); a run that was killed says enough.
    if (WIFSIGNALED(status))
        return os::failure(program_ + " ended by signal " + std::to_string(WTERMSIG(status)) +
                           " (" + log.string() + ")");
    auto result = parseSimulatorOutput(output);
    if (!result) return os::failure(result.why() + " (" + log.string() + ")");
    return *result;
}

} // namespace tolv::spice
