// Each kind of run as a command does it in the process, from its parsed options to
// its JSON (a batch request's work without the reading of the request): the measure
// a batch's cost per request is held against.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/batch_request.h"
#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/request_runner.h"

namespace {

using namespace tolv::cli;

void commandRun(benchmark::State& bench, std::vector<std::string> words) {
    CLI::App app;
    std::vector<Command> commands = addRunCommands(app);
    app.require_subcommand(1);
    words.insert(words.begin(), "tolv");
    words.push_back("--format=json");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    app.parse(static_cast<int>(argv.size()), argv.data());
    const Command* parsed = nullptr;
    for (const Command& c : commands)
        if (c.app->parsed()) parsed = &c;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        BatchSink sink;
        ActiveBatchSink active(sink);
        exitCodeOf(parsed->run()); // a failure goes into the sink
        if (sink.error) {
            bench.SkipWithError(sink.error->message.c_str());
            return;
        }
        bytes = sink.json.size();
        benchmark::DoNotOptimize(sink.json.data());
    }
    bench.counters["json_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK_CAPTURE(commandRun, out_zero_5x25,
                  {"out", "--circuit", "zero", "--given", "angle", "--values", "30,23,12,8,2",
                   "--points", "25"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commandRun, energy_mode1_zero_30deg,
                  {"energy", "--mode", "1", "--circuit", "zero", "--given", "angle", "--values",
                   "30"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commandRun, energy_mode2_600A, {"energy", "--mode", "2", "--current", "600"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commandRun, regul_against_voltage,
                  {"regul", "--current", "100", "--against", "voltage"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(commandRun, factors, {"factors"})->Unit(benchmark::kMicrosecond);

namespace {

// One batch request in the process, from its line to its output line: what a
// batch worker does for each request, against the command runs above.
void batchRequest(benchmark::State& bench, std::string line) {
    tolv::cli::RequestRunner runner;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        std::string out = runner.run(1, line);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    bench.counters["answer_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK_CAPTURE(
    batchRequest, out_zero_5x25,
    R"({"run":"out","circuit":"zero","given":"angle","values":["30","23","12","8","2"],"points":25})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batchRequest, energy_mode1_zero_30deg,
                  R"({"run":"energy","mode":1,"circuit":"zero","given":"angle","values":["30"]})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batchRequest, energy_mode2_600A, R"({"run":"energy","mode":2,"current":"600"})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batchRequest, regul_against_voltage,
                  R"({"run":"regul","current":"100","against":"voltage"})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batchRequest, factors, R"({"run":"factors"})")->Unit(benchmark::kMicrosecond);
// A request of a parameter study, whole and kept to the fields the study reads.
BENCHMARK_CAPTURE(batchRequest, study_whole,
                  R"({"run":"out","set":{"Lp":0.00137200},"given":"angle","values":[30,60,90],)"
                  R"("points":4})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batchRequest, study_lean,
                  R"({"run":"out","set":{"Lp":0.00137200},"given":"angle","values":[30,60,90],)"
                  R"("points":4,"fields":["params","curves","units"]})")
    ->Unit(benchmark::kMicrosecond);

namespace {

// The reading of a request line into its command's words, alone.
void requestWordsOf(benchmark::State& bench, std::string line) {
    for (auto _ : bench) {
        auto words = tolv::cli::requestWords(line);
        benchmark::DoNotOptimize(words);
    }
}

} // namespace

BENCHMARK_CAPTURE(requestWordsOf, energy_mode1_zero_30deg,
                  R"({"run":"energy","mode":1,"circuit":"zero","given":"angle","values":["30"]})")
    ->Unit(benchmark::kMicrosecond);
