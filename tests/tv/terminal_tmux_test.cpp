// The terminal backend in a real terminal (tmux): the scene is drawn in UTF-8 and
// centred, keys reach it, and the terminal is as before after a normal end and after
// SIGTERM. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/shell_command.h"

namespace {

using tolv::fixtures::haveTmux;
using tolv::fixtures::run;

// A tmux server of its own (private socket), killed with everything in it at the end.
class TmuxSession {
public:
    TmuxSession() : socket_("tolv_tv_" + std::to_string(::getpid())) {
        run(tmux() + " new-session -d -x 100 -y 30 -s t "
                     "'env LANG=C.UTF-8 TERM=tmux-256color PS1=$ bash --norc --noprofile'");
    }
    ~TmuxSession() { run(tmux() + " kill-server 2>/dev/null"); }
    std::string tmux() const { return "tmux -L " + socket_; }
    void keys(const std::string& k) { run(tmux() + " send-keys -t t " + k); }
    std::string screen() { return run(tmux() + " capture-pane -p -t t"); }
    // Waits until the screen shows `text` (up to 5 s).
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string socket_;
};

TEST(TerminalInTmux, DrawsTheSceneTakesKeysAndRestoresTheTerminal) {
    TOLV_REQUIRE_TOOLS("tmux");
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("$"));
    s.keys(std::string("'echo before-marker; ") + TV_DEMO + "; echo rc=$?' Enter");
    ASSERT_TRUE(s.waitFor("Alt+X - Выход")) << s.screen();
    std::string scene = s.screen();
    // 80 × 25 centred in 100 × 30: 10 columns and 2 rows of margin.
    std::vector<std::string> lines;
    for (size_t a = 0, b; (b = scene.find('\n', a)) != std::string::npos; a = b + 1)
        lines.push_back(scene.substr(a, b - a));
    ASSERT_GE(lines.size(), 27u) << scene;
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].rfind("            Исходные данные", 0), 0u) << scene;
    EXPECT_EQ(lines[3].rfind("          ░░░░", 0), 0u) << scene;
    EXPECT_EQ(lines[26].rfind("           Alt+X - Выход", 0), 0u) << scene;
    EXPECT_EQ(scene.find("before-marker"), std::string::npos) << "alternate screen in use";

    s.keys("F5");
    ASSERT_TRUE(s.waitFor("Смена значения")) << s.screen();
    EXPECT_NE(s.screen().find("╔═[■]"), std::string::npos);
    s.keys("4 2");
    ASSERT_TRUE(s.waitFor(" 42 ")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.waitFor("Введено: 42")) << s.screen();
    s.keys("Enter");
    s.keys("M-x");
    ASSERT_TRUE(s.waitFor("rc=0")) << s.screen();
    std::string after = s.screen();
    EXPECT_NE(after.find("before-marker"), std::string::npos) << after;
    EXPECT_EQ(after.find("Исходные данные"), std::string::npos) << after;
}

TEST(TerminalInTmux, SigtermRestoresTheTerminal) {
    TOLV_REQUIRE_TOOLS("tmux");
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("$"));
    auto pidFile =
        std::filesystem::temp_directory_path() / ("tv_demo_" + std::to_string(::getpid()));
    std::filesystem::remove(pidFile);
    s.keys("'echo before-marker; TV_DEMO_PID_FILE=" + pidFile.string() + " " + TV_DEMO +
           "; echo rc=$?' Enter");
    ASSERT_TRUE(s.waitFor("Alt+X - Выход")) << s.screen();
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    std::filesystem::remove(pidFile);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(s.waitFor("rc=143")) << s.screen(); // 128 + SIGTERM: the signal took its course
    std::string after = s.screen();
    EXPECT_NE(after.find("before-marker"), std::string::npos) << after;
    EXPECT_EQ(after.find("Исходные данные"), std::string::npos) << after;
    // The shell takes typed text normally again (echo on, line mode).
    s.keys("'echo typed-ok' Enter");
    EXPECT_TRUE(s.waitFor("\ntyped-ok")) << s.screen();
}

// An exception that nothing catches ends the program through abort, without any
// destructor: the terminal is given back all the same.
TEST(TerminalInTmux, UncaughtExceptionRestoresTheTerminal) {
    TOLV_REQUIRE_TOOLS("tmux");
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("$"));
    s.keys(std::string("'echo before-marker; TV_DEMO_THROW=1 ") + TV_DEMO +
           " 2>/dev/null; echo rc=$?' Enter");
    ASSERT_TRUE(s.waitFor("Alt+X - Выход")) << s.screen();
    s.keys("F5");
    ASSERT_TRUE(s.waitFor("rc=134")) << s.screen(); // 128 + SIGABRT
    std::string after = s.screen();
    EXPECT_NE(after.find("before-marker"), std::string::npos) << after;
    EXPECT_EQ(after.find("Исходные данные"), std::string::npos) << after;
    s.keys("'echo typed-ok' Enter");
    EXPECT_TRUE(s.waitFor("\ntyped-ok")) << s.screen();
}

TEST(TerminalInTmux, DumbTerminalGivesAClearError) {
    TOLV_REQUIRE_TOOLS("tmux");
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("$"));
    s.keys(std::string("'TERM=dumb ") + TV_DEMO + "; echo rc=$?' Enter");
    ASSERT_TRUE(s.waitFor("rc=1")) << s.screen();
    EXPECT_NE(s.screen().find("TERM=dumb"), std::string::npos) << s.screen();
}

} // namespace
