#pragma once
// A terminal session for end-to-end tests: the real program in an 80 x 25 tmux pane
// on a private server (tmux -L NAME), killed when the session object goes. Screen
// contents are awaited with a bounded poll.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "common/file_bytes.h"
#include "common/required_tool.h"

namespace tolv::e2e {

namespace fs = std::filesystem;

// Output and exit status of a shell command.
struct CommandResult {
    std::string output;
    int status = -1;
};

inline CommandResult runShell(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline bool haveTool(const char* name) {
    return runShell(std::string("command -v ") + name + " >/dev/null").status == 0;
}

// Single quotes for the shell.
inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A folder with a copy of the program and the data files it needs beside it, so the
// program's own folder (its current folder) is the test's.
class ProgramFolder {
public:
    // `files`: names to copy from the build folder, with the names to give them.
    ProgramFolder(const std::string& tag,
                  std::initializer_list<std::pair<const char*, const char*>> files) {
        dir_ = fs::temp_directory_path() / ("tolv_e2e_" + tag + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(TOLV_BINARY, dir_ / "tolv");
        const fs::path build = fs::path(TOLV_BINARY).parent_path();
        for (const auto& [from, to] : files) fs::copy_file(build / from, dir_ / to);
    }
    ~ProgramFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

class TmuxSession {
public:
    // Starts `shellCommand` in a new 80 x 25 pane; the pane stays after it ends.
    TmuxSession(const std::string& name, const std::string& shellCommand)
        : server_("tolv_" + name + "_" + std::to_string(::getpid())) {
        runShell(tmux() + " kill-server");
        started_ =
            runShell(tmux() + " -f /dev/null new-session -d -x 80 -y 25 " + quoted(shellCommand))
                .status == 0;
        runShell(tmux() + " set-option -g remain-on-exit on");
    }
    ~TmuxSession() { runShell(tmux() + " kill-server"); }

    bool started() const { return started_; }
    std::string screen() const { return runShell(tmux() + " capture-pane -p").output; }
    // The screen with its colours as escape sequences.
    std::string colourScreen() const { return runShell(tmux() + " capture-pane -e -p").output; }
    void keys(const std::string& tmuxKeys) { runShell(tmux() + " send-keys " + tmuxKeys); }
    // Literal text (UTF-8).
    void type(const std::string& text) { runShell(tmux() + " send-keys -l " + quoted(text)); }

    // Waits until `text` is on the screen; false after `timeoutMs`.
    bool waitFor(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil([&](const std::string& s) { return s.find(text) != std::string::npos; },
                         timeoutMs);
    }
    bool waitGone(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil([&](const std::string& s) { return s.find(text) == std::string::npos; },
                         timeoutMs);
    }

private:
    template <class Pred> bool waitUntil(Pred pred, int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (pred(screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string tmux() const { return "tmux -L " + server_; }

    std::string server_;
    bool started_ = false;
};

inline std::string fileBytes(const fs::path& p) {
    return fixtures::readFile(p);
}

} // namespace tolv::e2e
