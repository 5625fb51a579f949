// The terminal backends take over a real (pseudo) terminal and give it back: after
// close, and when a signal ends the program.
#include "bgi/terminal_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "bgi/display_chooser.h"

namespace tolv::bgi {
namespace {

// A child process whose controlling terminal is the slave side of a new pty.
class PtyChild {
public:
    // The child runs `body` and ends with _exit on its result, so it does not go on into the rest
    // of the test program. A failed expectation inside the body would be lost with the child
    // process, so the bodies report by exit code instead.
    template <class Body> explicit PtyChild(Body body) {
        winsize ws{};
        ws.ws_col = 40;
        ws.ws_row = 12;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            ::_exit(body());
        }
    }
    // Once wait() has reaped the child, pid_ is -1, and kill(-1, ...) would signal every process
    // this user may signal, hence the guard. A child still running is killed and reaped.
    ~PtyChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads until `marker` has appeared or `timeoutMs` passed; returns all read.
    std::string readUntil(const std::string& marker, int timeoutMs = 3000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The search covers all output since the start, not just the new part, so a marker read by
        // an earlier call returns at once.
        while (output_.find(marker) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            // On Linux, reading the master fails once the child's side is closed; that ends the
            // loop before the deadline with what has arrived.
            if (n <= 0) break;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return output_;
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The exit status, or -1 when the child has not ended in time.
    int wait(int timeoutMs = 5000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // The status is the raw one of waitpid, to be taken apart with WIFEXITED and its kin.
            // On Linux the -1 of a timeout satisfies neither WIFEXITED nor WIFSIGNALED, so the
            // callers' assertions fail on it.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            readUntil("\x01never", 10); // keeps the pty drained so the child can write
            ::usleep(10000);
        }
        return -1;
    }
    // On Linux the master reports the settings of the slave side, so they can be read while the
    // child runs and after it has ended.
    termios settings() const {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};

TEST(TerminalDisplay, BlocksTakeOverTheTerminalReadKeysAndGiveItBack) {
    PtyChild child([] {
        std::string error;
        auto display = TerminalDisplay::open(TerminalDisplay::Kind::blocks, error);
        if (!display) return 10;
        Canvas canvas(4, 4);
        canvas.put(0, 0, 12);
        display->show(canvas, Palette::ega());
        // F5, sent below as ESC [15~, arrives as two reads, 0 and then 63; Enter is 13. The
        // declarators are initialised left to right, so a, b and c keep the order of the keys.
        const int a = display->readKey(), b = display->readKey(), c = display->readKey();
        display.reset();
        return (a == 0 && b == 63 && c == 13) ? 0 : 11;
    });
    ASSERT_TRUE(child.started());
    // Waiting for the first block before sending keys makes sure the display is already up; the
    // child then stays in readKey while its settings are looked at.
    const auto shown = child.readUntil("\u2580");
    EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos); // alternate screen
    EXPECT_NE(shown.find("\x1b[?25l"), std::string::npos);   // cursor hidden
    // One character holds two pixels, the upper as foreground and the lower as background: 91 is
    // bright red for the colour 12 put at (0, 0), 40 is black for the untouched pixel below it.
    EXPECT_NE(shown.find("\x1b[91;40m\u2580"), std::string::npos);
    EXPECT_EQ(child.settings().c_lflag & ECHO, 0u) << "raw mode while shown";
    child.send("\x1b[15~\r");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto all = child.readUntil("\x1b[?1049l");
    EXPECT_NE(all.find("\x1b[?25h\x1b[?1049l"), std::string::npos) << "screen and cursor restored";
}

TEST(TerminalDisplay, SignalRestoresTheTerminalBeforeTheProgramEnds) {
    PtyChild child([] {
        std::string error;
        auto display = TerminalDisplay::open(TerminalDisplay::Kind::blocks, error);
        if (!display) return 10;
        display->show(Canvas(2, 2), Palette::ega());
        display->readKey(); // SIGTERM arrives while waiting
        return 12;
    });
    ASSERT_TRUE(child.started());
    // A signal sent before the display has opened would find nothing to restore.
    child.readUntil("\u2580");
    EXPECT_EQ(child.settings().c_lflag & ECHO, 0u);
    ::kill(child.pid(), SIGTERM);
    const int status = child.wait();
    // The child must die of SIGTERM itself; a return from readKey would give exit code 12 and fail
    // here.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_NE(child.readUntil("\x1b[?1049l").find("\x1b[?25h\x1b[?1049l"), std::string::npos);
    EXPECT_NE(child.settings().c_lflag & ECHO, 0u) << "echo back on";
    EXPECT_NE(child.settings().c_lflag & ICANON, 0u) << "line mode back on";
}

TEST(TerminalDisplay, SixelNeedsTheTerminalToReportIt) {
    for (const bool answerWithSixel : {true, false}) {
        PtyChild child([] {
            std::string error;
            auto display = TerminalDisplay::open(TerminalDisplay::Kind::sixel, error);
            // A refusal has to name sixel in its reason, which gives 20; another reason gives 21.
            if (!display) return error.find("sixel") != std::string::npos ? 20 : 21;
            Canvas canvas(2, 2);
            display->show(canvas, Palette::ega());
            return 0;
        });
        ASSERT_TRUE(child.started());
        child.readUntil("\x1b[c");
        // Parameter 4 in the reply to the ESC [c query announces sixel graphics: the first reply
        // has it, the second does not.
        child.send(answerWithSixel ? "\x1b[?62;4;22c" : "\x1b[?1;2c");
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), answerWithSixel ? 0 : 20);
        if (answerWithSixel) {
            EXPECT_NE(child.readUntil("\x1b\\").find("\x1bPq"), std::string::npos);
        }
    }
    // No answer at all: refused after the short timeout, not waited for forever.
    PtyChild silent([] {
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        auto display = TerminalDisplay::open(TerminalDisplay::Kind::sixel, error);
        const auto took = std::chrono::steady_clock::now() - start;
        if (display) return 30;
        // Code 31 marks a refusal that took two seconds or more; wait() allows five, so a slow
        // refusal can be told from a hang.
        return took < std::chrono::seconds(2) ? 0 : 31;
    });
    const int status = silent.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace tolv::bgi
