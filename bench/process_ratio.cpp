// Whole commands as the user starts them, each run beside the floor program (a C
// program that only returns) in interleaved pairs on one processor: the figure is the
// ratio of their CPU times (user and system, from the kernel's own accounting), pair
// by pair, so that a machine that drifts in speed moves both sides alike. Counters:
// the median, lowest and highest ratio and the command's median CPU time. TOLV_PROGRAM
// names another build of the program to measure in place of this one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The CPU time of one run of the command, in seconds; a negative value when it could
// not be started or did not end with exit code 0.
double cpuSecondsOf(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Every child runs on the processor this process runs on now.
void pinToOneProcessor() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

void againstTheFloor(benchmark::State& state, std::vector<std::string> command) {
    pinToOneProcessor();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("tolv_process_ratio_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    for (std::string& w : command)
        if (w.starts_with("@")) w = (scratch / w.substr(1)).string();
    // TOLV_PROGRAM measures another build of the program the same way (an earlier one).
    const char* program = std::getenv("TOLV_PROGRAM");
    command.insert(command.begin(), program != nullptr ? program : TOLV_BINARY);
    const std::vector<std::string> floor = {TOLV_FLOOR_PROGRAM};
    std::vector<double> ratios, times;
    cpuSecondsOf(command); // the first run reads the program from disk
    for (auto _ : state) {
        const double a = cpuSecondsOf(floor);
        const double b = cpuSecondsOf(command);
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        // A run shorter than the kernel's accounting grain says nothing.
        if (a > 0) ratios.push_back(b / a);
        times.push_back(b);
    }
    std::filesystem::remove_all(scratch);
    if (ratios.empty()) return;
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["cpu_ms"] = median(times) * 1e3;
}

} // namespace

BENCHMARK_CAPTURE(againstTheFloor, version, {"--version"})->Iterations(400);
BENCHMARK_CAPTURE(againstTheFloor, out_zero_5x25_json,
                  {"out", "--circuit", "zero", "--given", "angle", "--values", "30,23,12,8,2",
                   "--points", "25", "--format", "json"})
    ->Iterations(400);
BENCHMARK_CAPTURE(againstTheFloor, report,
                  {"out", "--circuit", "zero", "--given", "angle", "--values", "30,23,12,8,2",
                   "--points", "25", "--report", "@report.pdf"})
    ->Iterations(60);
