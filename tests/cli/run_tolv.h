#pragma once
// Runs the built tolv executable with arguments and collects what it printed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// This test process's own folder for what its runs write, made on first use and
// removed when the process ends.
inline const std::string& scratchFolder() {
    // Never destroyed: the clean-up at exit still needs the name.
    static const std::string* folder = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("tolv-cli-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto* name = new std::string(dir.string());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return name;
    }();
    return *folder;
}

inline RunResult runTolv(const std::vector<std::string>& args) {
    static int counter = 0;
    std::string base = scratchFolder() + "/run-" + std::to_string(counter++);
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

// How runTolvIn sets up the program's process.
struct RunSetup {
    long fileSizeLimit = -1; // bytes any file may grow to (RLIMIT_FSIZE); -1: no limit
    std::string stdoutFile;  // standard output goes to this file (else a pipe)
    bool closeStdout = false;
    int umask = -1;
    int secondsAtMost = 30; // then the program is killed and `exitCode` is -1
};

// Runs tolv with `args` under `setup`; standard error is read through a pipe (no
// file-size limit applies to it). `signal` is the signal that ended it, else 0.
struct LimitedRun : RunResult {
    int signal = 0;
    bool timedOut = false;
};

// In a child process: becomes the built program with `args`; exit code 127 when it
// cannot be started.
[[noreturn]] inline void execTolv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = TOLV_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies(args);
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
}

inline LimitedRun runTolvIn(const std::vector<std::string>& args, const RunSetup& setup) {
    LimitedRun r;
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return r;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        if (setup.closeStdout) {
            ::close(1);
        } else if (!setup.stdoutFile.empty()) {
            int fd = ::open(setup.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::close(fd);
        } else {
            ::dup2(out[1], 1);
        }
        int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        ::close(out[0]);
        ::close(out[1]);
        ::close(err[0]);
        ::close(err[1]);
        if (setup.fileSizeLimit >= 0) {
            rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit),
                         static_cast<rlim_t>(setup.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.umask >= 0) ::umask(static_cast<mode_t>(setup.umask));
        execTolv(args);
    }
    ::close(out[1]);
    ::close(err[1]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(setup.secondsAtMost);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            r.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    if (r.timedOut) ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && !r.timedOut) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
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
