// tolv batch gives, for every request, what the single command gives: the same JSON
// object (with the request's line first) or the same message and exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "cli/run_tolv.h"

namespace tolv::testing {
namespace {

using Json = nlohmann::ordered_json;

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("tolv_batch_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Output lines of `tolv batch ARGS` with the requests in the file.
    std::vector<std::string> batch(const std::string& requests, std::vector<std::string> args) {
        write("requests.jsonl", requests);
        args.insert(args.begin(), "batch");
        args.push_back(path("requests.jsonl"));
        const RunResult r = runTolv(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return linesOf(r.out);
    }
    std::filesystem::path folder_;
};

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
    expected["line"] = line;
    if (r.exitCode == 0 || r.exitCode == 3) {
        const Json printed = Json::parse(r.out);
        for (const auto& [key, value] : printed.items()) expected[key] = value;
        return expected;
    }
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
    const auto words = linesOf(requestsOf("--args", count));
    ASSERT_EQ(words.size(), static_cast<std::size_t>(count));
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
    EXPECT_LT(errors, count);
}

// Requests that are not commands, and the fields that are not words of one.
TEST_F(Batch, BadLinesGetTheirErrorAndTheBatchGoesOn) {
    const auto lines =
        batch("{\"run\":\"out\",\"given\":\"foo\"}\n"
              "\n"
              "not json\n"
              "{\"run\":\"save\"}\n"
              "{\"run\":\"out\",\"given\":\"angle\",\"bogus\":1}\n"
              "{\"run\":\"out\",\"given\":\"angle\",\"values\":[30],\"points\":4}\r\n"
              "[1]\n"
              "{\"run\":\"regul\",\"current\":\"100\",\"two_set\":\"yes\"}\n",
              {"--jobs", "1"});
    struct Expected {
        long line;
        const char* error; // nullptr: a run
        int exit;
    };
    const Expected expected[] = {{1, "--given: foo not in {voltage,angle}", 2},
                                 {3, "the line is not JSON", 2},
                                 {4, "\"run\": save is not one of out, energy, regul, factors", 2},
                                 {5, "\"bogus\": not a field of a request", 2},
                                 {6, nullptr, 0},
                                 {7, "the line is not a JSON object", 2},
                                 {8, "\"two_set\": expected true or false", 2}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Json got = Json::parse(lines[i]);
        EXPECT_EQ(got["line"], expected[i].line) << lines[i];
        if (expected[i].error == nullptr) {
            // Numbers stand for their texts: the same run as with texts.
            EXPECT_EQ(got,
                      expectedObject({"out", "--given", "angle", "--values=30", "--points", "4"},
                                     expected[i].line));
            continue;
        }
        EXPECT_EQ(got["error"], expected[i].error) << lines[i];
        EXPECT_EQ(got["exit"], expected[i].exit) << lines[i];
    }
}

TEST_F(Batch, MissingInputIsAFileError) {
    const RunResult r = runTolv({"batch", path("none.jsonl")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("none.jsonl: cannot be read"), std::string::npos) << r.err;
}

} // namespace
} // namespace tolv::testing
