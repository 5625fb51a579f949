// tolv batch [--jobs N] [FILE|-]: many runs in one process. Each line of the input
// is a request (see batch_request.h); each gets one compact JSON line out, in the
// order of the input: the command's --format json object with the request's "line"
// first, or {"line":N,"error":"...","exit":CODE} with the message and exit code
// the command gives. Blank lines are skipped. The requests are spread over worker
// threads, each with its own parser and state.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <thread>

#include "cli/batch_request.h"
#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/json_writer.h"

namespace tolv::cli {

namespace {

struct BatchOptions {
    std::string input = "-";
    unsigned jobs = 0; // 0: one a processor
};

// A worker's own command parser, read again for every request.
class RequestRunner {
public:
    RequestRunner() : commands_(addRunCommands(app_)) { app_.require_subcommand(1); }

    // The output line of one request (without its line end).
    std::string run(long line, std::string_view text) {
        BatchSink sink;
        sink.line = line;
        auto words = requestWords(text);
        if (auto* error = std::get_if<CommandError>(&words))
            sink.error = *error;
        else
            runWords(std::get<std::vector<std::string>>(words), sink);
        if (sink.error) return errorLine(line, *sink.error);
        return std::move(sink.json);
    }

private:
    void runWords(const std::vector<std::string>& words, BatchSink& sink) {
        for (Command& c : commands_) c.reset();
        app_.clear();
        std::vector<std::string> argv{"tolv"};
        argv.insert(argv.end(), words.begin(), words.end());
        std::vector<char*> pointers;
        for (std::string& word : argv) pointers.push_back(word.data());
        ActiveBatchSink active(sink);
        try {
            app_.parse(static_cast<int>(pointers.size()), pointers.data());
        } catch (const CLI::ParseError& e) {
            sink.error = CommandError{kExitUsage, e.what()};
            return;
        }
        for (const Command& c : commands_) {
            if (!c.app->parsed()) continue;
            const int code = c.run();
            if (code != kExitDone && !sink.error && sink.json.empty())
                sink.error = CommandError{code, "the run failed"};
            return;
        }
    }

    static std::string errorLine(long line, const CommandError& error) {
        std::string text;
        JsonWriter w(text, JsonWriter::Layout::compact);
        w.beginObject();
        w.memberInteger("line", line);
        w.memberString("error", error.message);
        w.memberInteger("exit", error.exitCode);
        w.endObject();
        return text;
    }

    CLI::App app_;
    std::vector<Command> commands_;
};

struct Request {
    long line;
    std::string text;
};

// Runs a block of requests on `jobs` threads; the results in the block's order.
void runBlock(const std::vector<Request>& block, std::vector<std::string>& results,
              std::vector<RequestRunner>& runners) {
    results.assign(block.size(), std::string());
    std::atomic<std::size_t> next{0};
    auto work = [&](RequestRunner& runner) {
        for (std::size_t i; (i = next.fetch_add(1)) < block.size();)
            results[i] = runner.run(block[i].line, block[i].text);
    };
    const std::size_t helpers = std::min(runners.size(), block.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < helpers; ++t) threads.emplace_back(work, std::ref(runners[t]));
    work(runners[0]);
    for (std::thread& t : threads) t.join();
}

int runBatch(const BatchOptions& o) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (o.input != "-") {
        file.open(o.input, std::ios::binary);
        if (!file) return fail(kExitFile, o.input + ": cannot be read");
        in = &file;
    }
    unsigned jobs = o.jobs != 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<RequestRunner> runners(jobs);
    // Blocks big enough to keep every thread busy, small enough to answer soon.
    const std::size_t blockSize = 64 * static_cast<std::size_t>(jobs);
    std::vector<Request> block;
    std::vector<std::string> results;
    long line = 0;
    std::string text;
    auto flush = [&] {
        runBlock(block, results, runners);
        for (const std::string& result : results) {
            std::cout.write(result.data(), static_cast<std::streamsize>(result.size()));
            std::cout.put('\n');
        }
        std::cout.flush();
        block.clear();
    };
    while (std::getline(*in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        block.push_back({line, std::move(text)});
        if (block.size() == blockSize) flush();
    }
    if (in->bad()) return fail(kExitFile, o.input + ": cannot be read");
    if (!block.empty()) flush();
    return kExitDone;
}

} // namespace

Command addBatchCommand(CLI::App& parent) {
    auto options = std::make_shared<BatchOptions>();
    CLI::App* app = parent.add_subcommand(
        "batch", "run requests, one JSON object a line, and print one JSON line for each");
    app->add_option("FILE", options->input, "the requests (default -: standard input)");
    app->add_option("--jobs", options->jobs,
                    "worker threads (1 to 256; default: one for each processor)")
        ->check(CLI::Range(1u, 256u));
    return {app, [options] { return runBatch(*options); }, resetTo(options)};
}

} // namespace tolv::cli
