// tolv batch [--jobs N] [FILE|-]: many runs in one process. Each line of the input
// is a request (see batch_request.h); each gets one compact JSON line out, in the
// order of the input: the command's --format json object with the request's "line"
// first, or {"line":N,"error":"...","exit":CODE} with the message and exit code
// the command gives. Blank lines are skipped. The requests are spread over worker
// threads, each with its own parser and state; a writing thread puts the answers
// out in order.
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

// The answer lines, gathered into large writes: a line of a few kilobytes written
// alone costs a system call or two. What is gathered goes out when the input has
// nothing more ready, so a program that feeds requests one by one and waits gets
// each answer at once.
class AnswerLines {
public:
    explicit AnswerLines(std::ostream& out) : out_(out) {}
    void add(const std::string& line) {
        pending_ += line;
        pending_ += '\n';
        if (pending_.size() >= kChunk) write();
    }
    void writeIfIdle(std::istream& in) {
        if (in.rdbuf()->in_avail() <= 0) write();
    }
    void write() {
        if (pending_.empty()) return;
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        out_.flush();
        pending_.clear();
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;
    std::ostream& out_;
    std::string pending_;
};

// The requests read and not yet written, shared by the reading thread, the
// workers and the writing thread. Reading stays at most `window` requests ahead of
// writing, so a long input needs little memory, and a slow request holds up only
// the writing.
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
        resultReady_.notify_all();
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

    // Writing thread: writes the results in the order of the input until every
    // request is written; what is gathered goes out whenever the next result is
    // not ready yet, so an answer never waits for a later request.
    void writeAll(AnswerLines& out) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto nextReady = [&] {
            return written_ < read_ && slots_[written_ % slots_.size()].done;
        };
        for (;;) {
            if (!nextReady()) {
                lock.unlock();
                out.write();
                lock.lock();
                resultReady_.wait(
                    lock, [&] { return nextReady() || (endOfInput_ && written_ == read_); });
                if (!nextReady()) return;
            }
            Slot& slot = slots_[written_ % slots_.size()];
            std::string result = std::move(slot.result);
            slot.text.clear();
            ++written_;
            roomFreed_.notify_one();
            lock.unlock();
            out.add(result);
            lock.lock();
        }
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
    AnswerLines answers(std::cout);
    long line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        if (requestText(text)) answers.add(runner.run(line, text));
        answers.writeIfIdle(in);
    }
    answers.write();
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
    AnswerLines answers(std::cout);
    std::thread writer([&queue, &answers] { queue.writeAll(answers); });

    long line = 0;
    for (std::string text; std::getline(*in, text);) {
        ++line;
        if (requestText(text)) queue.add(line, std::move(text));
    }
    const bool unreadable = in->bad();
    queue.finishReading();
    for (std::thread& t : workers) t.join();
    writer.join();
    answers.write();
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
