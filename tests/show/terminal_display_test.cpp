// The terminal backends take over a real (pseudo) terminal and give it back: after
// close, and when a signal ends the program.
#include "show/terminal_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "draw/test_files.h"
#include "show/display_chooser.h"

namespace tolv::show {
namespace {

// A child process whose controlling terminal is the slave side of a new pty.
class PtyChild {
public:
    template <class Body> explicit PtyChild(Body body, winsize ws = {12, 40, 0, 0}) {
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            ::_exit(body());
        }
    }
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
        while (output_.find(marker) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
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
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            readUntil("\x01never", 10); // keeps the pty drained so the child can write
            ::usleep(10000);
        }
        return -1;
    }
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
        auto opened = TerminalDisplay::open(TerminalDisplay::Kind::blocks);
        if (!opened) return 10;
        auto display = *std::move(opened);
        draw::Canvas canvas(4, 4);
        canvas.put(0, 0, 12);
        display->show(canvas, draw::Palette::ega());
        const int a = display->readKey(), b = display->readKey(), c = display->readKey();
        display.reset();
        return (a == 0 && b == 63 && c == 13) ? 0 : 11;
    });
    ASSERT_TRUE(child.started());
    const auto shown = child.readUntil("\u2580");
    EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos); // alternate screen
    EXPECT_NE(shown.find("\x1b[?25l"), std::string::npos);   // cursor hidden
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
        auto opened = TerminalDisplay::open(TerminalDisplay::Kind::blocks);
        if (!opened) return 10;
        auto display = *std::move(opened);
        display->show(draw::Canvas(2, 2), draw::Palette::ega());
        display->readKey(); // SIGTERM arrives while waiting
        return 12;
    });
    ASSERT_TRUE(child.started());
    child.readUntil("\u2580");
    EXPECT_EQ(child.settings().c_lflag & ECHO, 0u);
    ::kill(child.pid(), SIGTERM);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_NE(child.readUntil("\x1b[?1049l").find("\x1b[?25h\x1b[?1049l"), std::string::npos);
    EXPECT_NE(child.settings().c_lflag & ECHO, 0u) << "echo back on";
    EXPECT_NE(child.settings().c_lflag & ICANON, 0u) << "line mode back on";
}

TEST(TerminalDisplay, SixelNeedsTheTerminalToReportIt) {
    for (const bool answerWithSixel : {true, false}) {
        PtyChild child([] {
            auto opened = TerminalDisplay::open(TerminalDisplay::Kind::sixel);
            if (!opened) return opened.why().find("sixel") != std::string::npos ? 20 : 21;
            auto display = *std::move(opened);
            draw::Canvas canvas(2, 2);
            display->show(canvas, draw::Palette::ega());
            return 0;
        });
        ASSERT_TRUE(child.started());
        child.readUntil("\x1b[c");
        child.send(answerWithSixel ? "\x1b[?62;4;22c" : "\x1b[?1;2c");
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), answerWithSixel ? 0 : 20);
        if (answerWithSixel) {
            // The image's own start, not the string terminator the kitty query ends with.
            EXPECT_NE(child.readUntil("\x1bPq").find("\x1bPq"), std::string::npos);
        }
    }
    // No answer at all: refused after the short timeout, not waited for forever.
    PtyChild silent([] {
        const auto start = std::chrono::steady_clock::now();
        auto display = TerminalDisplay::open(TerminalDisplay::Kind::sixel);
        const auto took = std::chrono::steady_clock::now() - start;
        if (display) return 30;
        return took < std::chrono::seconds(2) ? 0 : 31;
    });
    const int status = silent.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The picture at the largest whole factor that fits the window (as the kernel reports
// it, or as the terminal answers CSI 14 t) and the terminal's largest sixel image,
// shrunk where 1x does not fit, centred, with the keys on the bottom row.
TEST(TerminalDisplay, SixelPictureScaledToTheWindowAndTheSixelLimit) {
    struct Case {
        const char* name;
        winsize ws;
        std::string answer;
        std::string placedImage; // cursor position and raster attributes
    } cases[] = {
        {"140x40 window, no limit",
         {40, 140, 1400, 800},
         "\x1b[?63;4c",
         "\x1b[3;7H\x1bPq\"1;1;1280;700"},
        {"140x40 window, 1000x1000 limit",
         {40, 140, 1400, 800},
         "\x1b[?2;0;1000;1000S\x1b[?63;4c",
         "\x1b[11;39H\x1bPq\"1;1;640;350"},
        {"pixels by CSI 14 t",
         {40, 140, 0, 0},
         "\x1b[4;800;1400t\x1b[?63;4c",
         "\x1b[3;7H\x1bPq\"1;1;1280;700"},
        {"60x20 window of 480x320",
         {20, 60, 480, 320},
         "\x1b[?63;4c",
         "\x1b[2;1H\x1bPq\"1;1;480;262"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyChild child(
            [] {
                auto opened = TerminalDisplay::open(TerminalDisplay::Kind::sixel);
                if (!opened) return 20;
                auto display = *std::move(opened);
                display->setKeyHelp("F5 ENTER");
                display->show(draw::Canvas(), draw::Palette::ega());
                display->readKey();
                return 0;
            },
            c.ws);
        ASSERT_TRUE(child.started());
        child.readUntil("\x1b[c");
        child.send(c.answer);
        const std::string shown = child.readUntil("F5 ENTER");
        EXPECT_NE(shown.find("\x1b[0;40m\x1b[2J" + c.placedImage), std::string::npos)
            << shown.substr(0, 200);
        const std::string keyRow = "\x1b[" + std::to_string(c.ws.ws_row) + ";";
        EXPECT_NE(shown.find(keyRow), std::string::npos) << "keys on the bottom row";
        child.send("\r");
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// A terminal that answers the kitty graphics query gets the picture as PNG data,
// placed and scaled as a sixel image would be, the picture shown before deleted.
TEST(TerminalDisplay, KittyTerminalGetsThePictureAsPng) {
    PtyChild child(
        [] {
            // Not inside tmux, whatever the tests run in.
            ::unsetenv("TMUX");
            ::setenv("TERM", "xterm-256color", 1);
            auto opened = TerminalDisplay::open(TerminalDisplay::Kind::kitty);
            if (!opened) return 20;
            auto display = *std::move(opened);
            display->show(draw::Canvas(), draw::Palette::ega());
            display->readKey();
            return display->name() == "kitty" ? 0 : 21;
        },
        winsize{40, 140, 1400, 800});
    ASSERT_TRUE(child.started());
    const std::string asked = child.readUntil("\x1b[c");
    EXPECT_NE(asked.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string::npos);
    child.send("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
    const std::string shown = child.readUntil("m=0;");
    EXPECT_NE(shown.find("\x1b_Ga=d,q=2\x1b\\\x1b[0;40m\x1b[2J\x1b[3;7H\x1b_Ga=T,f=100,q=2,"),
              std::string::npos)
        << ::testing::PrintToString(shown.substr(0, 200));
    child.send("\r");
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Inside tmux or screen the kitty query is not sent (tmux would make its string the
// pane's title): kitty graphics are refused with the reason, the other queries go.
TEST(TerminalDisplay, InsideAMultiplexerTheKittyQueryIsNotSent) {
    const std::pair<const char*, const char*> inside[] = {
        {"/tmp/tmux-0/default,1,0", "xterm-256color"}, {"", "tmux-256color"}, {"", "screen"}};
    for (const auto& [tmux, term] : inside) {
        SCOPED_TRACE(std::string(tmux) + " " + term);
        PtyChild child(
            [tmux, term] {
                ::setenv("TMUX", tmux, 1);
                ::setenv("TERM", term, 1);
                if (TerminalDisplay::open(TerminalDisplay::Kind::kitty)) return 20;
                auto opened = TerminalDisplay::open(TerminalDisplay::Kind::sixel);
                return opened ? 0 : 21;
            },
            winsize{40, 140, 1400, 800});
        ASSERT_TRUE(child.started());
        const std::string asked = child.readUntil("\x1b[c");
        EXPECT_EQ(asked.find("\x1b_G"), std::string::npos) << ::testing::PrintToString(asked);
        EXPECT_NE(asked.find("\x1b[?2;1;0S"), std::string::npos) << ::testing::PrintToString(asked);
        child.send("\x1b[?62;4;22c");
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Inside a tmux pane (a stand-in for tmux on the PATH answers for the pane) that
// allows passthrough, the queries go wrapped to the terminal outside, the kitty one
// among them, and the picture the same way, with that terminal's cursor on the
// pane's cell. Where passthrough is off nothing is wrapped and the kitty query is not
// sent at all.
TEST(TerminalDisplay, InsideTmuxWithPassthroughTheOuterTerminalIsAskedAndDrawnOn) {
    const std::filesystem::path dir = draw::testing::freshTempDir("tmux-passthrough");
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "passthrough on" : "passthrough off");
        {
            std::ofstream script(dir / "tmux");
            script << "#!/bin/sh\necho \"$@\" > " << (dir / "asked").string() << "\necho '"
                   << (allowed ? "1" : "0") << " 41 0 on top 10 20'\n";
        }
        std::filesystem::permissions(dir / "tmux", std::filesystem::perms::owner_all);
        const std::string path = dir.string() + ":" + std::getenv("PATH");
        PtyChild child(
            [&path] {
                ::setenv("PATH", path.c_str(), 1);
                ::setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
                ::setenv("TMUX_PANE", "%7", 1);
                ::setenv("TERM", "tmux-256color", 1);
                auto opened = TerminalDisplay::open(TerminalDisplay::Kind::kitty);
                if (!opened) return 20;
                auto display = *std::move(opened);
                display->show(draw::Canvas(), draw::Palette::ega());
                display->readKey();
                return 0;
            },
            winsize{40, 140, 1400, 800});
        ASSERT_TRUE(child.started());
        const std::string asked = child.readUntil("\x1b[c");
        if (allowed) {
            EXPECT_NE(asked.find("\x1bPtmux;\x1b\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\x1b\\"
                                 "\x1b\x1b[?2;1;0S\x1b\x1b[14t\x1b\x1b[c\x1b\\"),
                      std::string::npos)
                << ::testing::PrintToString(asked);
            child.send("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
            // The pane's cell 3;7 is the outer terminal's 4;48 (a status line on top).
            const std::string shown = child.readUntil("m=0;");
            EXPECT_NE(shown.find("\x1bPtmux;\x1b\x1b_Ga=d,q=2\x1b\x1b\\\x1b\\"), std::string::npos);
            EXPECT_NE(shown.find("\x1b[3;7H\x1bPtmux;\x1b\x1b"
                                 "7\x1b\x1b[4;48H\x1b\x1b_Ga=T,f=100,q=2,"),
                      std::string::npos)
                << ::testing::PrintToString(shown.substr(0, 300));
            child.send("\r");
        } else {
            // No passthrough: only the queries tmux answers itself, none of them wrapped.
            EXPECT_EQ(asked.find("\x1bPtmux;"), std::string::npos)
                << ::testing::PrintToString(asked);
            EXPECT_EQ(asked.find("\x1b_G"), std::string::npos) << ::testing::PrintToString(asked);
        }
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), allowed ? 0 : 20);
        std::ifstream answered(dir / "asked");
        std::string arguments;
        std::getline(answered, arguments);
        EXPECT_EQ(arguments.rfind("display-message -p -t %7 #{allow-passthrough}", 0), 0u)
            << arguments;
    }
    std::filesystem::remove_all(dir);
}

// Half blocks leave the bottom row to the keys of the screen, as text.
TEST(TerminalDisplay, BlocksWriteTheKeysAsTextUnderThePicture) {
    PtyChild child([] {
        auto opened = TerminalDisplay::open(TerminalDisplay::Kind::blocks);
        if (!opened) return 10;
        auto display = *std::move(opened);
        display->setKeyHelp("F5 - \xe7/\xa1 \xe0\xa5\xa6\xa8\xac"); // code page 866
        display->show(draw::Canvas(), draw::Palette::ega());
        display->readKey();
        return 0;
    });
    const std::string shown = child.readUntil("режим");
    EXPECT_NE(shown.find("\x1b[12;"), std::string::npos) << shown.substr(shown.size() - 80);
    EXPECT_NE(shown.find("H\x1b[0;97;40mF5 - ч/б режим"), std::string::npos);
    // The picture keeps to rows 1 ... 11.
    EXPECT_EQ(shown.find("\x1b[12;1H\x1b["), std::string::npos);
    child.send("\r");
    EXPECT_TRUE(WIFEXITED(child.wait()));
}

// TOLV_GRAPHICS=sixel on a terminal without sixel graphics: the picture comes in half
// blocks with a line that says why, in the screen's language, not as a sixel image the
// terminal cannot show; an unknown value is named on that line the same way.
TEST(TerminalDisplay, ForcedOrUnknownBackendOnATerminalWithoutItSaysSo) {
    const struct {
        const char* value;
        const char* notice;
    } cases[] = {
        {"sixel", "TOLV_GRAPHICS=sixel: терминал не сообщает о графике sixel"},
        {"vga", "TOLV_GRAPHICS=vga: такого вывода графики нет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string value = c.value;
        PtyChild child(
            [value] {
                ::setenv("TOLV_GRAPHICS", value.c_str(), 1);
                ::unsetenv("DISPLAY");
                ::unsetenv("WAYLAND_DISPLAY");
                auto chosen = DisplayChooser::open();
                if (!chosen) return 10;
                Display& display = **chosen;
                display.show(draw::Canvas(), draw::Palette::ega());
                display.readKey();
                return display.name() == "blocks" ? 0 : 11;
            },
            winsize{12, 100, 0, 0});
        ASSERT_TRUE(child.started());
        // Both the sixel and the kitty attempt ask; neither gets what it asks for.
        int answered = 0;
        for (int wait = 0; answered < 2 && wait < 100; ++wait) {
            const std::string out = child.readUntil("\x01never", 30);
            int asked = 0;
            for (std::size_t at = 0; (at = out.find("\x1b[c", at)) != std::string::npos; ++at)
                ++asked;
            for (; answered < asked; ++answered) child.send("\x1b[?1;2c");
        }
        EXPECT_EQ(answered, 2);
        const std::string shown = child.readUntil(c.notice);
        EXPECT_NE(shown.find("\x1b[1;"), std::string::npos);
        EXPECT_NE(shown.find(c.notice), std::string::npos)
            << ::testing::PrintToString(shown.substr(0, 300));
        EXPECT_EQ(shown.find("\x1bPq"), std::string::npos) << "no sixel image";
        child.send("\r");
        const int status = child.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

} // namespace
} // namespace tolv::show
