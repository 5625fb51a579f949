// tolv batch [--jobs N] [FILE|-]: many runs in one process. Each line of the input
// is a request (see batch_request.h); each gets one compact JSON line out, in the
// order of the input: the command's --format json object with the request's "line"
// first, or {"line":N,"error":"...","exit":CODE} with the message and exit code
// the command gives. Blank lines are skipped. The requests are spread over worker
// threads, each with its own parser and state.
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "cli/command.h"
#include "cli/request_runner.h"

namespace tolv::cli {

namespace {

struct BatchOptions {
    std::string input = "-";
    unsigned jobs = 0; // 0: one a processor
};

// The requests read and not yet written, shared by the reading and writing thread
// and the workers. Reading stays at most `window` requests ahead of writing, so a
// long input needs little memory, and a slow request holds up only the writing.
class RequestQueue {
public:
    explicit RequestQueue(std::size_t window) : slots_(window) {}

    // Reading thread: waits for room, then adds a request.
    void add(long line, std::string text) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomFreed_.wait(lock, [&] { return read_ - written_ < slots_.size(); });
        Slot& slot = slots_[read_ % slots_.size()];
        slot.line = line;
        slot.text = std::move(text);
        slot.done = false;
        ++read_;
        work_.notify_one();
    }
    void finishReading() {
        std::lock_guard<std::mutex> lock(mutex_);
        endOfInput_ = true;
        work_.notify_all();
    }

    // Worker: runs requests until the input ends and none is left.
    void work(RequestRunner& runner) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return taken_ < read_ || endOfInput_; });
            if (taken_ == read_) return;
            Slot& slot = slots_[taken_++ % slots_.size()];
            lock.unlock();
            std::string result = runner.run(slot.line, slot.text);
            lock.lock();
            slot.result = std::move(result);
            slot.done = true;
            resultReady_.notify_all();
        }
    }

    // Writing thread: writes every finished result that is next in order; with
    // `all`, waits until each request read is written.
    void writeReady(std::ostream& out, bool all) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (written_ == read_) return;
            Slot& slot = slots_[written_ % slots_.size()];
            if (!slot.done) {
                if (!all) return;
                resultReady_.wait(lock, [&] { return slot.done; });
            }
            std::string result = std::move(slot.result);
            slot.text.clear();
            ++written_;
            roomFreed_.notify_one();
            lock.unlock();
            out.write(result.data(), static_cast<std::streamsize>(result.size()));
            out.put('\n');
            lock.lock();
        }
    }

    // Reading thread: true when the window is full (the caller should write).
    bool full() {
        std::lock_guard<std::mutex> lock(mutex_);
        return read_ - written_ == slots_.size();
    }

private:
    struct Slot {
        long line = 0;
        std::string text, result;
        bool done = false;
    };
    std::mutex mutex_;
    std::condition_variable work_, resultReady_, roomFreed_;
    std::vector<Slot> slots_;
    std::size_t read_ = 0, taken_ = 0, written_ = 0;
    bool endOfInput_ = false;
};

// The text of a request line, or nothing for a blank line.
bool requestText(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text.find_first_not_of(" \t") != std::string::npos;
}

// One worker: each request is run as it is read, with no thread to hand it to.
int runInOrder(std::istream& in, const std::string& name) {
    RequestRunner runner;
    long line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        if (!requestText(text)) continue;
        const std::string result = runner.run(line, text);
        std::cout.write(result.data(), static_cast<std::streamsize>(result.size()));
        std::cout.put('\n');
    }
    std::cout.flush();
    if (in.bad()) return fail(kExitFile, name + ": cannot be read");
    return kExitDone;
}

int runBatch(const BatchOptions& o) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (o.input != "-") {
        file.open(o.input, std::ios::binary);
        if (!file) return fail(kExitFile, o.input + ": cannot be read");
        in = &file;
    }
    const unsigned jobs = o.jobs != 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    if (jobs == 1) return runInOrder(*in, o.input);
    std::vector<RequestRunner> runners(jobs);
    RequestQueue queue(256 * static_cast<std::size_t>(jobs));
    std::vector<std::thread> workers;
    for (RequestRunner& runner : runners)
        workers.emplace_back([&queue, &runner] { queue.work(runner); });

    long line = 0;
    for (std::string text; std::getline(*in, text);) {
        ++line;
        if (!requestText(text)) continue;
        if (queue.full()) queue.writeReady(std::cout, false);
        if (queue.full()) queue.writeReady(std::cout, true);
        queue.add(line, std::move(text));
        if (line % 64 == 0) queue.writeReady(std::cout, false);
    }
    const bool unreadable = in->bad();
    queue.finishReading();
    queue.writeReady(std::cout, true);
    for (std::thread& t : workers) t.join();
    std::cout.flush();
    if (unreadable) return fail(kExitFile, o.input + ": cannot be read");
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
