// tolv batch [--jobs N] [FILE|-]: many runs in one process. Each line of the input
// is a request (see batch_request.h); each gets one compact JSON line out, in the
// order of the input: the command's --format json object with the request's "line"
// first, or {"line":N,"error":"...","exit":CODE} with the message and exit code
// the command gives. Blank lines are skipped, and a line longer than 1 MiB is
// answered with an error and passed over. The requests are spread over worker
// threads, each with its own parser and state; a writing thread puts the answers
// out in order. The first answer that cannot be written ends the batch.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "cli/command.h"
#include "cli/json_writer.h"
#include "cli/request_lines.h"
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
// each answer at once. After a write fails nothing more is written, and error()
// says why.
class AnswerLines {
public:
    void add(const std::string& line) {
        pending_ += line;
        pending_ += '\n';
        if (pending_.size() >= kChunk) write();
    }
    void write() {
        std::string_view left = pending_;
        while (!left.empty() && error_ == 0) {
            const ssize_t put = ::write(STDOUT_FILENO, left.data(), left.size());
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                error_ = put < 0 ? errno : EIO;
                break;
            }
            left.remove_prefix(static_cast<std::size_t>(put));
        }
        pending_.clear();
    }
    int error() const { return error_; }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;
    std::string pending_;
    int error_ = 0;
};

// The error line of a request line too long to be read.
std::string tooLongAnswer(long line) {
    std::string text;
    JsonWriter w(text, JsonWriter::Layout::compact);
    w.beginObject();
    w.memberInteger("line", line);
    w.memberString("error", "the line is longer than " +
                                std::to_string(RequestLines::kLongestLine) +
                                " bytes and is not read");
    w.memberInteger("exit", kExitUsage);
    w.endObject();
    return text;
}

// The text of a request line, or nothing for a blank line.
bool requestText(std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text.find_first_not_of(" \t") != std::string::npos;
}

// The requests read and not yet written, shared by the reading thread, the
// workers and the writing thread. Reading stays at most `window` requests, and
// about kHeldBytes of requests and answers, ahead of writing, so that neither a
// long input nor one of long lines needs much memory, and a slow request holds up
// only the writing. Once a write fails, everything stops.
class RequestQueue {
public:
    explicit RequestQueue(std::size_t window) : slots_(window) {}

    // Reading thread: waits for room, then adds a request, or an answer already
    // made (`text` empty). False once the writing has stopped.
    bool add(long line, std::string text, std::string answer = {}) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomFreed_.wait(lock, [&] {
            return stopped_ || (read_ - written_ < slots_.size() &&
                                (heldBytes_ < kHeldBytes || read_ == written_));
        });
        if (stopped_) return false;
        Slot& slot = slots_[read_ % slots_.size()];
        slot.line = line;
        heldBytes_ += text.size() + answer.size();
        slot.heldBytes = text.size() + answer.size();
        slot.text = std::move(text);
        slot.result = std::move(answer);
        slot.done = slot.text.empty();
        ++read_;
        work_.notify_one();
        if (slot.done) resultReady_.notify_all();
        return true;
    }
    bool stopped() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopped_;
    }
    void finishReading() {
        std::lock_guard<std::mutex> lock(mutex_);
        endOfInput_ = true;
        work_.notify_all();
        resultReady_.notify_all();
    }

    // Worker: runs requests until the input ends and none is left, or the
    // writing stops.
    void work(RequestRunner& runner) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return taken_ < read_ || endOfInput_ || stopped_; });
            if (stopped_ || taken_ == read_) return;
            Slot& slot = slots_[taken_++ % slots_.size()];
            if (slot.done) continue; // answered when it was read
            const std::string text = std::move(slot.text);
            lock.unlock();
            std::string result = runner.run(slot.line, text);
            lock.lock();
            heldBytes_ += result.size();
            heldBytes_ -= std::min(heldBytes_, text.size());
            slot.heldBytes += result.size();
            slot.heldBytes -= std::min(slot.heldBytes, text.size());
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
                if (out.error() != 0) return stop();
                resultReady_.wait(
                    lock, [&] { return nextReady() || (endOfInput_ && written_ == read_); });
                if (!nextReady()) return;
            }
            Slot& slot = slots_[written_ % slots_.size()];
            std::string result = std::move(slot.result);
            heldBytes_ -= std::min(heldBytes_, slot.heldBytes);
            slot.heldBytes = 0;
            ++written_;
            roomFreed_.notify_one();
            lock.unlock();
            out.add(result);
            lock.lock();
            if (out.error() != 0) return stop();
        }
    }

private:
    static constexpr std::size_t kHeldBytes = std::size_t{4} << 20;
    struct Slot {
        long line = 0;
        std::string text, result;
        std::size_t heldBytes = 0;
        bool done = false;
    };
    void stop() {
        stopped_ = true;
        work_.notify_all();
        roomFreed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable work_, resultReady_, roomFreed_;
    std::vector<Slot> slots_;
    std::size_t read_ = 0, taken_ = 0, written_ = 0, heldBytes_ = 0;
    bool endOfInput_ = false, stopped_ = false;
};

// How the batch ended: the input could not be read, or an answer not written.
CommandResult<int> batchEnd(const std::string& name, const RequestLines& lines, bool failedReading,
                            const AnswerLines& answers) {
    if (answers.error() != 0)
        return CommandError{kExitFile,
                            "standard output: " + std::string(std::strerror(answers.error()))};
    if (failedReading)
        return CommandError{kExitFile, name + ": cannot be read: " + std::strerror(lines.error())};
    return kExitDone;
}

// One worker: each request is run as it is read, with no thread to hand it to.
CommandResult<int> runInOrder(RequestLines& lines, const std::string& name) {
    RequestRunner runner;
    AnswerLines answers;
    bool failedReading = false;
    for (std::string text; answers.error() == 0;) {
        const RequestLines::Next next = lines.next(text);
        if (next == RequestLines::Next::end) break;
        if (next == RequestLines::Next::failed) {
            failedReading = true;
            break;
        }
        if (next == RequestLines::Next::tooLong)
            answers.add(tooLongAnswer(lines.number()));
        else if (requestText(text))
            answers.add(runner.run(lines.number(), text));
        if (lines.idle()) answers.write();
    }
    answers.write();
    return batchEnd(name, lines, failedReading, answers);
}

// Threads are started as far as the process may have them: a limit on processes
// (ulimit -u) makes the later ones fail, and the batch makes do with those it has.
template <class Body> bool startThread(std::vector<std::thread>& threads, Body body) {
    try {
        threads.emplace_back(std::move(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

CommandResult<int> runBatch(const BatchOptions& o) {
    const bool standardInput = o.input == "-";
    const std::string name = standardInput ? "standard input" : o.input;
    int fd = STDIN_FILENO;
    if (!standardInput) {
        fd = ::open(o.input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return CommandError{kExitFile, name + ": cannot be read: " + std::strerror(errno)};
    } else if (::fcntl(fd, F_GETFL) < 0) {
        return CommandError{kExitFile, name + ": cannot be read: " + std::strerror(errno)};
    }
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !standardInput};
    RequestLines lines(fd);

    const unsigned jobs = o.jobs != 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    if (jobs == 1) return runInOrder(lines, name);
#ifdef M_ARENA_MAX
    // The allocator gives each thread an arena of its own, up to eight for each
    // processor, and each arena keeps the pages it has touched: past eight workers
    // the threads share eight, so that more workers do not take more memory.
    ::mallopt(M_ARENA_MAX, 8);
#endif
    std::vector<RequestRunner> runners(jobs);
    // Room for each worker to run ahead of the slowest request by a few hundred;
    // more workers than 8 do not make the window wider.
    RequestQueue queue(64 * static_cast<std::size_t>(std::min(jobs, 8u)));
    std::vector<std::thread> workers, writer;
    for (RequestRunner& runner : runners)
        if (!startThread(workers, [&queue, &runner] { queue.work(runner); })) break;
    AnswerLines answers;
    if (workers.empty() || !startThread(writer, [&queue, &answers] { queue.writeAll(answers); })) {
        queue.finishReading();
        for (std::thread& t : workers) t.join();
        return runInOrder(lines, name);
    }

    lines.stopWaitingWhen([&queue] { return queue.stopped(); });
    bool failedReading = false;
    for (std::string text;;) {
        const RequestLines::Next next = lines.next(text);
        if (next == RequestLines::Next::end) break;
        if (next == RequestLines::Next::failed) {
            failedReading = true;
            break;
        }
        bool going = true;
        if (next == RequestLines::Next::tooLong)
            going = queue.add(lines.number(), {}, tooLongAnswer(lines.number()));
        else if (requestText(text))
            going = queue.add(lines.number(), std::move(text));
        if (!going) break;
    }
    queue.finishReading();
    for (std::thread& t : workers) t.join();
    writer.front().join();
    answers.write();
    return batchEnd(name, lines, failedReading, answers);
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
