#pragma once
// Runs the built tolv executable with arguments and collects what it printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tolv::testing {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::string& path) {
    std::string data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
        std::fclose(f);
    }
    return data;
}

inline RunResult runTolv(const std::vector<std::string>& args) {
    static int counter = 0;
    std::string base =
        "/tmp/tolv-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::string cmd = shellQuote(TOLV_BINARY);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " </dev/null >" + base + ".out 2>" + base + ".err";
    int status = std::system(cmd.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

// Runs tolv with `args`, expects it to exit with `expectedExit` and reads what
// it printed as JSON (nlohmann::ordered_json keeps the printed key order).
template <class Json = nlohmann::json>
Json runTolvJson(const std::vector<std::string>& args, int expectedExit = 0) {
    auto r = runTolv(args);
    EXPECT_EQ(r.exitCode, expectedExit) << r.err;
    return Json::parse(r.out);
}

// The lines of a printed text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace tolv::testing
