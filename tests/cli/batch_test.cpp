// tolv batch gives, for every request, what the single command gives: the same JSON
// object (with the request's line first) or the same message and exit code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/run_tolv.h"

namespace tolv::testing {
namespace {

using Json = nlohmann::ordered_json;

// Gives each test an empty folder for its request file. The process id in the name keeps test
// processes that run at the same time apart.
class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("tolv_batch_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise bring its files
        // along.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code the removal reports failure without throwing, so cleaning up cannot
        // fail a test.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before tolv
    // reads it. Binary mode keeps line ends such as \r\n as given.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Output lines of `tolv batch ARGS` with the requests in the file.
    std::vector<std::string> batch(const std::string& requests, std::vector<std::string> args) {
        write("requests.jsonl", requests);
        // The command goes before the caller's options and the file after them: batch --jobs 3
        // FILE.
        args.insert(args.begin(), "batch");
        args.push_back(path("requests.jsonl"));
        const RunResult r = runTolv(args);
        // Refused requests still leave exit code 0, because their errors are reported in the
        // output lines.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return linesOf(r.out);
    }
    std::filesystem::path folder_;
};

// Runs the request generator with a fixed seed, so that two calls with the same count but
// different flags describe the same requests. If the pipe cannot be opened the text is empty, and
// the caller's check of the count fails.
std::string requestsOf(const std::string& flags, int count) {
    const std::string command = std::string(TOLV_BUILD_DIR) + "/tools/random_requests " + flags +
                                " --seed 7 " + std::to_string(count);
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

// Splits at white space without any quoting, so a word must not contain a space.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// What the single command gives, as the batch writes it for request `line`.
Json expectedObject(const std::vector<std::string>& words, long line) {
    std::vector<std::string> args = words;
    args.push_back("--format=json");
    const RunResult r = runTolv(args);
    Json expected = Json::object();
    // The line number goes in first because ordered_json keeps the order of insertion and compares
    // objects in that order.
    expected["line"] = line;
    // Both of these exit codes come with a JSON object on the output; any other is turned into an
    // error object below.
    if (r.exitCode == 0 || r.exitCode == 3) {
        const Json printed = Json::parse(r.out);
        for (const auto& [key, value] : printed.items()) expected[key] = value;
        return expected;
    }
    // Keeps the first line of the error output without the program's prefix: "tolv: X" becomes
    // "X". Without a line end, find gives npos and the whole text is kept.
    std::string message = r.err.substr(0, r.err.find('\n'));
    if (message.rfind("tolv: ", 0) == 0) message = message.substr(6);
    expected["error"] = message;
    expected["exit"] = r.exitCode;
    return expected;
}

// Random requests of every run kind, good and bad, on several threads.
TEST_F(Batch, GivesWhatEachCommandGives) {
    const int count = 200;
    const auto requests = requestsOf("", count);
    // The same 200 requests as command words, one request to a line, so index i means the same
    // request in both lists.
    const auto words = linesOf(requestsOf("--args", count));
    ASSERT_EQ(words.size(), static_cast<std::size_t>(count));
    // Three threads may finish in another order, yet answer i must belong to request i: the loop
    // below compares by index and expects line i + 1.
    const auto lines = batch(requests, {"--jobs", "3"});
    ASSERT_EQ(lines.size(), words.size());
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        const Json got = Json::parse(lines[i]);
        const Json expected = expectedObject(wordsOf(words[i]), i + 1);
        EXPECT_EQ(got, expected) << "request " << i + 1 << ": " << words[i];
        errors += got.contains("error");
    }
    // The set holds both kinds of answer.
    EXPECT_GT(errors, 0);
    // With no errors, or with nothing but errors, the comparison would have covered one kind of
    // answer.
    EXPECT_LT(errors, count);
}

// Requests that are not commands, and the fields that are not words of one. Blank
// lines (empty, spaces and tabs, a lone carriage return) get no answer but keep their
// line numbers, on one thread and on several, with the answers in request order.
TEST_F(Batch, BadLinesGetTheirErrorAndTheBatchGoesOn) {
    const std::string requests =
        "{\"run\":\"out\",\"given\":\"foo\"}\n"
        "\n"
        "not json\n"
        " \t \n"
        "{\"run\":\"save\"}\n"
        "\r\n"
        "{\"run\":\"out\",\"given\":\"angle\",\"bogus\":1}\n"
        "{\"run\":\"out\",\"given\":\"angle\",\"values\":[30],\"points\":4}\r\n"
        "[1]\n"
        "{\"run\":\"regul\",\"current\":\"100\",\"two_set\":\"yes\"}\n"
        "\n";
    struct Expected {
        long line;
        const char* error; // nullptr: a run
        int exit;
    };
    const Expected expected[] = {{1, "--given: foo not in {voltage,angle}", 2},
                                 {3, "the line is not JSON", 2},
                                 {5, "\"run\": save is not one of out, energy, regul, factors", 2},
                                 {7, "\"bogus\": not a field of a request", 2},
                                 {8, nullptr, 0},
                                 {9, "the line is not a JSON object", 2},
                                 {10, "\"two_set\": expected true or false", 2}};
    const Json run = expectedObject({"out", "--given", "angle", "--values=30", "--points", "4"}, 8);
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const auto lines = batch(requests, {"--jobs", jobs});
        ASSERT_EQ(lines.size(), std::size(expected));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Json got = Json::parse(lines[i]);
            EXPECT_EQ(got["line"], expected[i].line) << lines[i];
            if (expected[i].error == nullptr) {
                // Numbers stand for their texts: the same run as with texts.
                EXPECT_EQ(got, run);
                continue;
            }
            EXPECT_EQ(got["error"], expected[i].error) << lines[i];
            EXPECT_EQ(got["exit"], expected[i].exit) << lines[i];
        }
    }
}

// A program that feeds requests one at a time gets each answer before it sends the
// next, on one thread and on several.
class BatchCoprocess : public ::testing::TestWithParam<const char*> {};

// Starts tolv with a pipe on its input and one on its output, and sends a request only after the
// previous answer has arrived. Output held back until the input ends would make the wait run out.
TEST_P(BatchCoprocess, AnswersEachRequestBeforeTheNextArrives) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        // The child must not keep its copy of the write end of its own input, or it would never
        // see the end of that input.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
        ::execl(TOLV_BINARY, TOLV_BINARY, "batch", "--jobs", GetParam(), "-",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // Outlives the calls of nextLine: one read may bring part of a line or more than one, and the
    // remainder serves the next call.
    std::string received;
    // The next whole line of output, or "" when none comes within 20 s.
    const auto nextLine = [&] {
        // Set once per call, so a line that arrives in pieces does not extend the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // Looks at the stored bytes before polling, since a whole line may already be there
            // while the pipe is empty.
            if (const auto end = received.find('\n'); end != std::string::npos) {
                std::string line = received.substr(0, end);
                received.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd fd{fromChild[0], POLLIN, 0};
            if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0) return std::string();
            char buffer[4096];
            const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
            // Zero is the end of the output, a negative count an error; both count as no line.
            if (n <= 0) return std::string();
            received.append(buffer, static_cast<std::size_t>(n));
        }
    };
    const std::string requests[] = {"{\"run\":\"factors\"}\n", "not json\n",
                                    "{\"run\":\"regul\",\"current\":\"100\"}\n"};
    long line = 0;
    for (const std::string& request : requests) {
        ASSERT_EQ(::write(toChild[1], request.data(), request.size()),
                  static_cast<ssize_t>(request.size()));
        const std::string answer = nextLine();
        ASSERT_FALSE(answer.empty()) << "no answer to request " << line + 1;
        // The count goes up here, after the message above has used line + 1. The bad second
        // request takes a number as well.
        EXPECT_EQ(Json::parse(answer)["line"], ++line) << answer;
    }
    ::close(toChild[1]);
    // Closing the input ends the batch, and no further line may follow the last answer.
    EXPECT_EQ(nextLine(), "");
    ::close(fromChild[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only after a normal exit, so that is tested first. A failed
    // execl shows up here as 127.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchCoprocess, ::testing::Values("1", "4"));

// Lines a batch must bound: one longer than 1 MiB is refused by its number without
// being held, values and names of any length are echoed cut, and a line of many
// distinct field names is refused for its first; every line after them is answered.
TEST_F(Batch, LongLinesAndLongTextsAreRefusedAndTheBatchGoesOn) {
    // 100,000 names ("_" and up to four letters or digits), within the bound.
    std::string manyNames = "{\"run\":\"factors\"";
    for (int i = 0; i < 100000; ++i) {
        std::string name;
        for (int n = i; name.empty() || n > 0; n /= 36)
            name += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        manyNames += ",\"_" + name + "\":1";
    }
    manyNames += "}";
    struct Line {
        std::string text;
        const char* error; // the start of its error, nullptr: answered by a run
    };
    const Line lines[] = {
        {"{\"run\":\"factors\"}", nullptr},
        {"{\"run\":\"" + std::string(2 << 20, 'x') + "\"}",
         "the line is longer than 1048576 bytes"},
        {"{\"run\":\"" + std::string(500000, 'r') + "\"}", "\"run\": rrr"},
        {"{\"run\":\"factors\",\"" + std::string(300000, 'n') + "\":1}", "\"nnn"},
        {"{\"run\":\"factors\",\"set\":{\"U1\":\"" + std::string(300000, '7') + "\"}}", nullptr},
        {manyNames, "\"_0\": not a field of a request"},
        {"{\"run\":\"regul\",\"current\":\"100\"}", nullptr},
    };
    std::string requests;
    for (const Line& l : lines) requests += l.text + "\n";
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const auto answers = batch(requests, {"--jobs", jobs});
        ASSERT_EQ(answers.size(), std::size(lines));
        for (std::size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            const Json got = Json::parse(answers[i]);
            if (got.contains("error")) {
                EXPECT_LE(answers[i].size(), 600u) << answers[i].substr(0, 300);
            }
            EXPECT_EQ(got["line"], i + 1);
            if (i == 4) {
                // A value too long for its dialog is the command's own refusal.
                EXPECT_EQ(got["exit"], 2) << answers[i];
            } else if (lines[i].error == nullptr) {
                EXPECT_FALSE(got.contains("error")) << answers[i];
            } else {
                EXPECT_EQ(got.value("error", "").rfind(lines[i].error, 0), 0u)
                    << answers[i].substr(0, 300);
                EXPECT_EQ(got["exit"], 2);
            }
        }
    }
}

// Input that cannot be read at all, a closed standard input among it, is a file
// error, not an empty batch.
TEST_F(Batch, InputThatCannotBeReadIsAFileError) {
    const struct {
        const char* redirection;
        const char* said;
    } cases[] = {{"<&-", "standard input: cannot be read"},
                 {"</", "standard input: cannot be read: Is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirection);
        const std::string command = shellQuote(TOLV_BINARY) + " batch " + c.redirection + " >" +
                                    shellQuote(path("out")) + " 2>" + shellQuote(path("err"));
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(slurp(path("err")).find(c.said), std::string::npos) << slurp(path("err"));
        EXPECT_EQ(slurp(path("out")), "");
    }
}

// Standard output that fails (here a file-size limit) ends the batch at the first
// failed write with the reason, even while its input stays open with no more lines.
class BatchOutputFails : public Batch, public ::testing::WithParamInterface<const char*> {};

TEST_P(BatchOutputFails, TheBatchStopsAtTheFirstFailedWrite) {
    int toChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    const std::string out = path("answers"), err = path("err");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], 0);
        ::close(toChild[0]);
        ::close(toChild[1]);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execl(TOLV_BINARY, TOLV_BINARY, "batch", "--jobs", GetParam(), "-",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    std::string requests;
    for (int i = 0; i < 20; ++i) requests += "{\"run\":\"factors\"}\n";
    ASSERT_EQ(::write(toChild[1], requests.data(), requests.size()),
              static_cast<ssize_t>(requests.size()));
    // The input stays open: only the failed write can end the batch.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
        ended = ::waitpid(child, &status, WNOHANG) == child;
        if (!ended) ::usleep(50000);
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ::close(toChild[1]);
    ASSERT_TRUE(ended) << "the batch still waits for input after its output failed";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(slurp(err).find(std::string("standard output: ") + std::strerror(EFBIG)),
              std::string::npos)
        << slurp(err);
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchOutputFails, ::testing::Values("1", "4"));

// An input that cannot be read fails the whole command with 1, unlike a bad request inside it. The
// helper batch() does not fit here, as it writes the file and expects 0.
TEST_F(Batch, MissingInputIsAFileError) {
    const RunResult r = runTolv({"batch", path("none.jsonl")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("none.jsonl: cannot be read"), std::string::npos) << r.err;
}

} // namespace
} // namespace tolv::testing
