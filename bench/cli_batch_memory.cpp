// The peak memory of `tolv batch` as a whole process (its ru_maxrss), for 10^4, 10^5
// and 10^6 requests on 1, 8 and as many workers as processors: it must not grow with
// the number of requests, nor with workers beyond 8. Also the reading of one request
// line of many distinct field names, whose time must grow with the line's length alone.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/batch_request.h"

namespace {

const std::string kRequest =
    "{\"run\":\"out\",\"set\":{\"U1\":\"220\",\"Lp\":\"0.0023\"},\"given\":\"angle\","
    "\"values\":[\"30\"],\"points\":4}\n";

// Runs the batch on `requests` copies of kRequest; its peak resident memory in KiB.
long batchPeakKiB(long requests, unsigned jobs) {
    int input[2];
    if (::pipe(input) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(input[0], 0);
        ::close(input[0]);
        ::close(input[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        const std::string jobsText = std::to_string(jobs);
        ::execl(TOLV_BINARY, TOLV_BINARY, "batch", "--jobs", jobsText.c_str(), "-",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    std::string chunk;
    for (int i = 0; i < 1000; ++i) chunk += kRequest;
    for (long sent = 0; sent < requests; sent += 1000) {
        const std::size_t bytes =
            kRequest.size() * static_cast<std::size_t>(std::min(1000L, requests - sent));
        for (std::size_t done = 0; done < bytes;) {
            const ssize_t n = ::write(input[1], chunk.data() + done, bytes - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(input[1]);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void batchPeakMemory(benchmark::State& state) {
    const long requests = state.range(0);
    const unsigned jobs = state.range(1) > 0 ? static_cast<unsigned>(state.range(1))
                                             : std::max(1u, std::thread::hardware_concurrency());
    long peak = 0;
    for (auto _ : state) {
        peak = batchPeakKiB(requests, jobs);
        if (peak < 0) {
            state.SkipWithError("the batch failed");
            return;
        }
    }
    state.counters["jobs"] = jobs;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

// Requests x workers (0: one for each processor).
BENCHMARK(batchPeakMemory)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 8, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A line of `names` distinct field names (refused for its first): the words of the
// request are found in time proportional to the line.
void manyFieldNames(benchmark::State& state) {
    std::string line = "{\"run\":\"factors\"";
    for (long i = 0; i < state.range(0); ++i) line += ",\"_" + std::to_string(i) + "\":1";
    line += "}";
    for (auto _ : state) {
        auto words = tolv::cli::requestWords(line);
        benchmark::DoNotOptimize(words);
    }
    state.counters["ns_per_name"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(manyFieldNames)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
