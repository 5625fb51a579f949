#pragma once
// A virtual X server of a test's own: Xvfb picks a free display number itself and
// writes it into a file of the test's folder; the server is ended with the object.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace tolv::e2e {

class VirtualDisplay {
public:
    // `screen` as Xvfb takes it: "1600x1000x24".
    VirtualDisplay(const fs::path& folder, const std::string& screen) {
        const fs::path numberFile = folder / "display";
        pid_ = std::atoi(runShell("Xvfb -displayfd 3 -screen 0 " + screen + " -nolisten tcp 3>" +
                                  quoted(numberFile.string()) + " >/dev/null 2>&1 & echo $!")
                             .output.c_str());
        for (int i = 0; i < 100 && number_ < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::ifstream in(numberFile);
            int n = -1;
            if (in >> n) number_ = n;
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { end(); }

    bool started() const { return number_ >= 0; }
    int number() const { return number_; }
    // ":N", as DISPLAY takes it.
    std::string name() const { return ":" + std::to_string(number_); }
    // What a shell command run on this display printed.
    std::string run(const std::string& command) const {
        return runShell("DISPLAY=" + name() + " " + command).output;
    }
    // Stopped, the server keeps its socket and answers nothing.
    void stop() { ::kill(pid_, SIGSTOP); }
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int number_ = -1;
};

} // namespace tolv::e2e
