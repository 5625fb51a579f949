// The real program in a real terminal (tmux on a private socket): every fatal signal
// in a dialog and on the graph screen gives the terminal back as it was; a terminal
// without an alternate screen is cleared on exit; F2 under a file-size limit is
// reported and the program goes on;
// a terminal smaller than 80 x 25 gets the size message and a resize back redraws;
// an 8-colour terminal shows every text in a colour that differs from its
// background; TERM=dumb gets a clear message and exit code 1. Skipped where tmux is
// not installed.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/file_bytes.h"
#include "common/shell_command.h"
#include "virtual_display.h"

namespace {

using tolv::e2e::VirtualDisplay;
using tolv::fixtures::haveTmux;
using tolv::fixtures::readFile;
using tolv::fixtures::run;

namespace fs = std::filesystem;

// A tmux server of its own with one shell in a window of the given size; the server
// and everything in it are killed at the end, and so is its scratch folder.
class Terminal {
public:
    Terminal(const std::string& term, int columns, int rows) {
        static int serial = 0;
        const std::string name =
            "tolv_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
        socket_ = name;
        scratch_ = fs::temp_directory_path() / name;
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        run(tmux() + " new-session -d -x " + std::to_string(columns) + " -y " +
            std::to_string(rows) + " -s t 'env LANG=C.UTF-8 TERM=" + term +
            " PS1=\\$\\  bash --norc --noprofile' 2>/dev/null");
        // The window follows resize-window, not the (absent) client.
        run(tmux() + " set-option -t t window-size manual 2>/dev/null");
    }
    ~Terminal() {
        run(tmux() + " kill-server 2>/dev/null");
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    std::string tmux() const { return "tmux -L " + socket_; }
    const fs::path& scratch() const { return scratch_; }
    void keys(const std::string& k) { run(tmux() + " send-keys -t t " + k); }
    std::string screen() { return run(tmux() + " capture-pane -p -t t"); }
    std::string screenWithColours() { return run(tmux() + " capture-pane -p -e -t t"); }
    bool alternateScreen() { return run(tmux() + " display -p -t t '#{alternate_on}'") == "1\n"; }
    bool mouseReported() { return run(tmux() + " display -p -t t '#{mouse_any_flag}'") == "1\n"; }
    bool cursorShown() { return run(tmux() + " display -p -t t '#{cursor_flag}'") == "1\n"; }
    void resize(int columns, int rows) {
        run(tmux() + " resize-window -t t -x " + std::to_string(columns) + " -y " +
            std::to_string(rows));
    }

    // Polls until `done` holds, every 50 ms for up to 15 s (sanitizer builds are slow).
    template <class F> bool waitUntil(F done) {
        for (int i = 0; i < 300; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool waitFor(const std::string& text) {
        return waitUntil([&] { return screen().find(text) != std::string::npos; });
    }
    bool waitForFile(const fs::path& path) {
        return waitUntil([&] { return !readFile(path).empty(); });
    }

    // Starts the program from the shell, through a script: its process id goes to the
    // scratch folder (the subshell that writes it becomes the program), the terminal
    // settings are kept before and after it, and its exit code is printed as "rc=N".
    // The script's shell is not interactive, so a program killed by SIGINT does not
    // stop it.
    void startProgram(const std::string& environment = "", const std::string& prelude = "") {
        const std::string s = scratch_.string();
        std::ofstream(scratch_ / "run.sh")
            << "ulimit -c 0\n"
            << prelude << "echo before-marker\n"
            << "stty -g > " << s << "/stty.before\n"
            << "(echo $BASHPID > " << s
            << "/pid; exec env TOLV_STARTUP_DELAY_MS=0 TOLV_PRINTER=" << s << "/paper.txt "
            << environment << " " << TOLV_BINARY << ")\n"
            << "echo rc=$?\n"
            << "stty -g > " << s << "/stty.after\n";
        keys("'bash " + s + "/run.sh' Enter");
    }
    pid_t programPid() {
        if (!waitForFile(scratch_ / "pid")) return 0;
        pid_t pid = 0;
        std::ifstream(scratch_ / "pid") >> pid;
        return pid;
    }

    // The pane's title as tmux keeps it.
    std::string paneTitle() { return run(tmux() + " display -p -t t '#{pane_title}'"); }
    // Ends the tmux server: the terminal of everything in it hangs up.
    void hangUp() { run(tmux() + " kill-server 2>/dev/null"); }

private:
    std::string socket_;
    fs::path scratch_;
};

// Whether the process has ended (gone, or a zombie nobody reaps).
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// Expects the shell back on the normal screen with the settings it had before the
// program, taking typed commands.
void expectTerminalGivenBack(Terminal& t, const std::string& rc) {
    ASSERT_TRUE(t.waitFor(rc)) << t.screen();
    ASSERT_TRUE(t.waitForFile(t.scratch() / "stty.after")) << t.screen();
    EXPECT_FALSE(t.alternateScreen()) << "the alternate screen is still in use";
    EXPECT_FALSE(t.mouseReported()) << "the mouse is still reported";
    EXPECT_TRUE(t.cursorShown()) << "the cursor is still hidden";
    const std::string after = t.screen();
    EXPECT_NE(after.find("before-marker"), std::string::npos) << after;
    EXPECT_EQ(after.find("Alt+X - Выход"), std::string::npos) << after;
    EXPECT_EQ(readFile(t.scratch() / "stty.after"), readFile(t.scratch() / "stty.before"))
        << "terminal settings not restored";
    t.keys("'echo typed-ok' Enter");
    EXPECT_TRUE(t.waitFor("\ntyped-ok")) << t.screen();
}

// Takes the external run with its default given values up to its final dialog.
void runExternalToFinalSelect(Terminal& t) {
    const char* steps[] = {"Выберите вид расчёта", "Сколько значений",     "Введите значения",
                           "Сколько точек",        "Таблица соответствия", "Uз = 30.000",
                           "Uз = 15.000",          "Uз =-30.000"};
    t.keys("F6");
    for (const char* step : steps) {
        ASSERT_TRUE(t.waitFor(step)) << step << "\n" << t.screen();
        t.keys("Enter");
    }
    ASSERT_TRUE(t.waitFor("Текущая информация")) << t.screen();
}

struct SignalCase {
    int signal;
    const char* name;
    bool onGraphScreen;
};

class SignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalTest, GivesTheTerminalBack) {
    TOLV_REQUIRE_TOOLS("tmux");
    const SignalCase c = GetParam();
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    // A sanitizer build would report SEGV, BUS and FPE itself and end with its own
    // exit code: here the signal is sent from outside, and its usual course is wanted.
    t.startProgram("TOLV_GRAPHICS=blocks ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:"
                   "handle_sigfpe=0");
    const pid_t pid = t.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    if (c.onGraphScreen) {
        runExternalToFinalSelect(t);
        t.keys("Enter"); // "Графики"
        // The half-block picture fills the screen; the text screen is gone.
        ASSERT_TRUE(t.waitUntil([&] {
            const std::string s = t.screen();
            return s.find("Текущая информация") == std::string::npos &&
                   s.find("ENTER - продолжение") != std::string::npos;
        })) << t.screen();
    } else {
        t.keys("F5");
        ASSERT_TRUE(t.waitFor("Ввод параметров")) << t.screen();
    }
    ASSERT_EQ(::kill(pid, c.signal), 0);
    // The signal takes its usual course once the terminal is put back.
    expectTerminalGivenBack(t, "rc=" + std::to_string(128 + c.signal));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, SignalTest,
    ::testing::Values(
        SignalCase{SIGINT, "SigintInDialog", false}, SignalCase{SIGTERM, "SigtermInDialog", false},
        SignalCase{SIGHUP, "SighupInDialog", false}, SignalCase{SIGQUIT, "SigquitInDialog", false},
        SignalCase{SIGABRT, "SigabrtInDialog", false},
        SignalCase{SIGUSR1, "Sigusr1InDialog", false},
        SignalCase{SIGUSR2, "Sigusr2InDialog", false},
        SignalCase{SIGALRM, "SigalrmInDialog", false},
        SignalCase{SIGSEGV, "SigsegvInDialog", false}, SignalCase{SIGBUS, "SigbusInDialog", false},
        SignalCase{SIGFPE, "SigfpeInDialog", false}, SignalCase{SIGILL, "SigillInDialog", false},
        SignalCase{SIGXCPU, "SigxcpuInDialog", false},
        SignalCase{SIGTRAP, "SigtrapInDialog", false}, SignalCase{SIGSYS, "SigsysInDialog", false},
        SignalCase{SIGVTALRM, "SigvtalrmInDialog", false},
        SignalCase{SIGPROF, "SigprofInDialog", false}, SignalCase{SIGIO, "SigioInDialog", false},
        SignalCase{SIGPWR, "SigpwrInDialog", false},
        SignalCase{SIGSTKFLT, "SigstkfltInDialog", false},
        SignalCase{SIGPIPE, "SigpipeInDialog", false},
        SignalCase{SIGRTMIN, "SigrtminInDialog", false},
        SignalCase{SIGRTMIN + 5, "Sigrtmin5InDialog", false},
        SignalCase{SIGRTMAX, "SigrtmaxInDialog", false},
        SignalCase{SIGPIPE, "SigpipeOnGraphScreen", true},
        SignalCase{SIGRTMAX, "SigrtmaxOnGraphScreen", true},
        SignalCase{SIGINT, "SigintOnGraphScreen", true},
        SignalCase{SIGTERM, "SigtermOnGraphScreen", true},
        SignalCase{SIGHUP, "SighupOnGraphScreen", true},
        SignalCase{SIGQUIT, "SigquitOnGraphScreen", true},
        SignalCase{SIGSEGV, "SigsegvOnGraphScreen", true}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(TerminalSize, SmallTerminalGetsTheSizeMessageAndAResizeBackRedraws) {
    TOLV_REQUIRE_TOOLS("tmux");
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    t.startProgram();
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    t.keys("F5");
    ASSERT_TRUE(t.waitFor("Ввод параметров")) << t.screen();

    t.resize(70, 20);
    ASSERT_TRUE(t.waitFor("Нужен терминал не меньше 80 × 25 знаков, сейчас 70 × 20."))
        << t.screen();
    EXPECT_EQ(t.screen().find("Ввод параметров"), std::string::npos) << t.screen();
    t.resize(80, 24); // one row short is still too small
    ASSERT_TRUE(t.waitFor("сейчас 80 × 24.")) << t.screen();

    t.resize(80, 25);
    ASSERT_TRUE(t.waitFor("Ввод параметров")) << t.screen();
    const std::string redrawn = t.screen();
    EXPECT_EQ(redrawn.find("Нужен терминал"), std::string::npos) << redrawn;
    EXPECT_NE(redrawn.find("Alt+X - Выход"), std::string::npos) << redrawn;
    EXPECT_NE(redrawn.find("Исходные данные"), std::string::npos) << redrawn;
    // The dialog still takes keys after the resize.
    t.keys("Escape");
    ASSERT_TRUE(t.waitUntil([&] {
        return t.screen().find("Ввод параметров") == std::string::npos;
    })) << t.screen();
    t.keys("M-x");
    expectTerminalGivenBack(t, "rc=0");
}

// In a terminal too small for the screen the message says how to go on or leave;
// Esc and Ctrl+C end the program with exit code 1 and the terminal given back, other
// keys are not taken, and a resize goes on.
struct TooSmallCase {
    const char* name;
    bool fromStart; // started in the small terminal, else made small in a dialog
    const char* key;
};

class TooSmall : public ::testing::TestWithParam<TooSmallCase> {};

TEST_P(TooSmall, CanBeLeft) {
    TOLV_REQUIRE_TOOLS("tmux");
    const TooSmallCase c = GetParam();
    Terminal t("tmux-256color", 80, c.fromStart ? 24 : 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    t.startProgram();
    if (!c.fromStart) {
        ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
        t.keys("Enter");
        t.keys("F5");
        ASSERT_TRUE(t.waitFor("Ввод параметров")) << t.screen();
        t.resize(80, 24);
    }
    ASSERT_TRUE(t.waitFor("сейчас 80 × 24.")) << t.screen();
    EXPECT_TRUE(t.waitFor("Увеличьте окно терминала")) << t.screen();
    EXPECT_TRUE(t.waitFor("нажмите Esc либо Ctrl+C, чтобы выйти")) << t.screen();
    // Keys that do not leave are not taken while nothing can be seen.
    t.keys("q");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.screen().find("rc="), std::string::npos) << t.screen();
    t.keys(c.key);
    expectTerminalGivenBack(t, "rc=1");
    EXPECT_NE(t.screen().find("программа закрыта в терминале меньше 80 × 25 знаков"),
              std::string::npos)
        << t.screen();
}

INSTANTIATE_TEST_SUITE_P(Terminal, TooSmall,
                         ::testing::Values(TooSmallCase{"EscAtStart", true, "Escape"},
                                           TooSmallCase{"CtrlCAtStart", true, "C-c"},
                                           TooSmallCase{"EscInADialog", false, "Escape"},
                                           TooSmallCase{"CtrlCInADialog", false, "C-c"}),
                         [](const ::testing::TestParamInfo<TooSmallCase>& info) {
                             return std::string(info.param.name);
                         });

// The terminal hangs up (tmux ends) where no SIGHUP reaches the program: started with
// SIGHUP ignored, or from a shell of another user through runuser. Its input then
// reads end-of-file, and the program ends instead of spinning on it.
struct HangUpCase {
    const char* name;
    bool throughRunuser;
};

class HangUp : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUp, EndsTheProgram) {
    TOLV_REQUIRE_TOOLS("tmux");
    const HangUpCase c = GetParam();
    if (c.throughRunuser) TOLV_REQUIRE_ROOT("runuser starts the program as another user");
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    if (c.throughRunuser) {
        // The other user writes the process id and reads the script in the folder.
        fs::permissions(t.scratch(), fs::perms::all);
        t.keys("'runuser -u nobody -- env PS1=nobody\\$\\  bash --norc --noprofile -i' Enter");
        ASSERT_TRUE(t.waitFor("nobody$")) << t.screen();
    }
    if (c.throughRunuser) {
        // Straight from the other user's interactive shell, as a user starts it.
        const std::string pidFile = (t.scratch() / "pid").string();
        t.keys("\"sh -c 'echo \\$\\$ > " + pidFile +
               "; exec env TOLV_STARTUP_DELAY_MS=0 " TOLV_BINARY "'\" Enter");
    } else {
        t.startProgram("", "trap '' HUP\n");
    }
    const pid_t pid = t.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    t.hangUp();
    EXPECT_TRUE(t.waitUntil([&] { return ended(pid); })) << "the program still runs";
    if (!ended(pid)) ::kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Terminal, HangUp,
                         ::testing::Values(HangUpCase{"SighupIgnored", false},
                                           HangUpCase{"ThroughRunuser", true}),
                         [](const ::testing::TestParamInfo<HangUpCase>& info) {
                             return std::string(info.param.name);
                         });

// Alt+X in both forms terminals send it: Esc then "x" (tmux, kitty), and "x" with
// the eighth bit set, U+00F8 in UTF-8 (xterm's and mlterm's Meta by default).
TEST(MetaKeys, AltXQuitsInBothForms) {
    TOLV_REQUIRE_TOOLS("tmux");
    for (const char* alt : {"M-x", "-l ø"}) {
        SCOPED_TRACE(alt);
        Terminal t("tmux-256color", 80, 25);
        ASSERT_TRUE(t.waitFor("$")) << t.screen();
        t.startProgram();
        ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
        t.keys("Enter");
        ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
        t.keys(alt);
        expectTerminalGivenBack(t, "rc=0");
    }
}

// The graph screen chosen by itself inside tmux: the kitty graphics query is not sent
// where tmux would take it for the pane's title.
TEST(GraphScreenInTmux, LeavesThePaneTitleAlone) {
    TOLV_REQUIRE_TOOLS("tmux");
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    const std::string before = t.paneTitle();
    t.startProgram("DISPLAY= WAYLAND_DISPLAY= TOLV_GRAPHICS=");
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    runExternalToFinalSelect(t);
    t.keys("Enter"); // "Графики"
    ASSERT_TRUE(t.waitUntil([&] {
        return t.screen().find("Текущая информация") == std::string::npos;
    })) << t.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string title = t.paneTitle();
    EXPECT_EQ(title.find("Gi="), std::string::npos) << title;
    EXPECT_EQ(title, before);
}

// A virtual X server of its own, ended with the test; stopped (SIGSTOP) it keeps its
// socket and answers nothing.
class XServer : public VirtualDisplay {
public:
    explicit XServer(const fs::path& folder) : VirtualDisplay(folder, "1400x1000x24") {}
    std::string display() const { return name(); }
    // Whether a window of that title shows a picture (not only black).
    bool showsWindow(const std::string& title) {
        const std::string tree = run("xwininfo -root -tree 2>/dev/null");
        const auto at = tree.find("\"" + title + "\": (");
        if (at == std::string::npos) return false;
        const auto start = tree.rfind("0x", at);
        const std::string id = tree.substr(start, tree.find(' ', start) - start);
        const std::string mean = run("import -window " + id +
                                     " png:- 2>/dev/null | convert - -format '%[fx:mean]' info:");
        return !mean.empty() && std::atof(mean.c_str()) > 0.02;
    }
};

// A unix socket that takes connections (the kernel completes them) and never answers.
class SilentSocket {
public:
    explicit SilentSocket(const fs::path& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 8) == 0;
    }
    ~SilentSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// Display servers that do not answer, and one that goes away: the graph screen's
// window is waited for a bounded time and the terminal's picture shown with the
// reason; a server killed under the open window closes the graph screen, and the
// program goes on.
struct DisplayServerCase {
    const char* name;
    enum { stoppedX, silentWayland, killedX } what;
};

class DisplayServer : public ::testing::TestWithParam<DisplayServerCase> {};

TEST_P(DisplayServer, DoesNotHangOrEndTheProgram) {
    TOLV_REQUIRE_TOOLS("tmux", "Xvfb", "xwininfo", "import");
    const DisplayServerCase c = GetParam();
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    XServer x(t.scratch());
    ASSERT_TRUE(x.started()) << "Xvfb did not start";
    const fs::path wayland = t.scratch() / "wayland-silent";
    SilentSocket silent(wayland);
    ASSERT_TRUE(silent.ok());
    std::string environment = "TOLV_GRAPHICS= ASAN_OPTIONS=detect_leaks=0 ";
    if (c.what == DisplayServerCase::silentWayland)
        environment += "DISPLAY= SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=" + wayland.string();
    else
        environment += "WAYLAND_DISPLAY= DISPLAY=" + x.display();
    t.startProgram(environment);
    const pid_t pid = t.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    runExternalToFinalSelect(t);
    if (c.what == DisplayServerCase::stoppedX) x.stop();
    t.keys("Enter"); // "Графики"
    if (c.what == DisplayServerCase::killedX) {
        ASSERT_TRUE(t.waitUntil([&] { return x.showsWindow("Tolv"); })) << "no window";
        x.end();
        // Back from the graph screen to the desktop, the program running.
        ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
        EXPECT_EQ(t.screen().find("rc="), std::string::npos) << t.screen();
        EXPECT_FALSE(ended(pid));
        t.keys("M-x");
        expectTerminalGivenBack(t, "rc=0");
        return;
    }
    // The terminal's picture, its top row saying why the window did not open.
    ASSERT_TRUE(t.waitFor("ENTER - продолжение")) << t.screen();
    EXPECT_NE(t.screen().find("sdl: оконная система не ответила за"), std::string::npos)
        << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    EXPECT_FALSE(ended(pid));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, DisplayServer,
    ::testing::Values(DisplayServerCase{"StoppedXServer", DisplayServerCase::stoppedX},
                      DisplayServerCase{"SilentWaylandSocket", DisplayServerCase::silentWayland},
                      DisplayServerCase{"KilledXServer", DisplayServerCase::killedX}),
    [](const ::testing::TestParamInfo<DisplayServerCase>& info) {
        return std::string(info.param.name);
    });

// One cell of a captured screen: its text and the colours it is drawn in.
struct ColouredCell {
    std::string text; // one UTF-8 character
    int fg = -1;      // 0 ... 7, -1 for the terminal's default
    int bg = -1;
    bool bold = false;
};

// Reads tmux's capture with escape sequences into rows of cells. Reverse video is
// resolved into swapped colours (default foreground taken as 7, background as 0).
std::vector<std::vector<ColouredCell>> parseColours(const std::string& captured) {
    std::vector<std::vector<ColouredCell>> rows(1);
    int fg = -1, bg = -1;
    bool bold = false, reverse = false;
    for (size_t i = 0; i < captured.size();) {
        const unsigned char c = static_cast<unsigned char>(captured[i]);
        if (c == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        if (c == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
            size_t end = captured.find('m', i);
            if (end == std::string::npos) break;
            std::string params = captured.substr(i + 2, end - i - 2);
            if (params.empty()) params = "0";
            std::stringstream list(params);
            for (std::string p; std::getline(list, p, ';');) {
                const int n = p.empty() ? 0 : std::stoi(p);
                if (n == 0)
                    fg = bg = -1, bold = reverse = false;
                else if (n == 1)
                    bold = true;
                else if (n == 22)
                    bold = false;
                else if (n == 7)
                    reverse = true;
                else if (n == 27)
                    reverse = false;
                else if (n >= 30 && n <= 37)
                    fg = n - 30;
                else if (n == 39)
                    fg = -1;
                else if (n >= 40 && n <= 47)
                    bg = n - 40;
                else if (n == 49)
                    bg = -1;
                else if (n >= 90 && n <= 97)
                    fg = n - 90, bold = true;
                else if (n >= 100 && n <= 107)
                    bg = n - 100;
            }
            i = end + 1;
            continue;
        }
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ColouredCell cell{captured.substr(i, len), fg < 0 ? 7 : fg, bg < 0 ? 0 : bg, bold};
        if (reverse) std::swap(cell.fg, cell.bg);
        rows.back().push_back(cell);
        i += len;
    }
    return rows;
}

bool isLetterOrDigit(const std::string& utf8) {
    if (utf8.size() == 1) return std::isalnum(static_cast<unsigned char>(utf8[0])) != 0;
    // Cyrillic letters are the two-byte sequences D0 xx and D1 xx.
    return utf8.size() == 2 && (utf8[0] == '\xD0' || utf8[0] == '\xD1');
}

// Letters and digits drawn in their background's colour, as "row:col 'x' fg/bg".
std::vector<std::string> unreadableCells(const std::string& captured) {
    std::vector<std::string> bad;
    const auto rows = parseColours(captured);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const ColouredCell& cell = rows[y][x];
            if (isLetterOrDigit(cell.text) && cell.fg == cell.bg)
                bad.push_back(std::to_string(y) + ":" + std::to_string(x) + " '" + cell.text +
                              "' " + std::to_string(cell.fg) + "/" + std::to_string(cell.bg));
        }
    return bad;
}

// The distinct (foreground, background) pairs of the letters on a screen.
size_t letterColourPairs(const std::string& captured) {
    std::vector<std::pair<int, int>> seen;
    for (const auto& row : parseColours(captured))
        for (const ColouredCell& cell : row) {
            if (!isLetterOrDigit(cell.text)) continue;
            std::pair<int, int> p{cell.fg, cell.bg};
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        }
    return seen.size();
}

TEST(EightColours, EveryTextDiffersFromItsBackgroundAndFocusIsShown) {
    TOLV_REQUIRE_TOOLS("tmux");
    Terminal t("xterm", 80, 25);
    ASSERT_EQ(run("TERM=xterm tput colors"), "8\n");
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    t.startProgram();

    auto expectReadable = [&](const char* what) {
        const std::string captured = t.screenWithColours();
        const std::vector<std::string> bad = unreadableCells(captured);
        EXPECT_TRUE(bad.empty()) << what << ": " << bad.size() << " cells unreadable, first "
                                 << bad.front() << "\n"
                                 << t.screen();
        // Menu bar, desktop, dialog, hot letters, focus: more than plain and reverse.
        EXPECT_GE(letterColourPairs(captured), 3u) << what << "\n" << t.screen();
    };
    // Waits until `text` has left the screen (an Esc followed at once by another key
    // would read as Alt with that key).
    auto gone = [&](const char* text) {
        return t.waitUntil([&] { return t.screen().find(text) == std::string::npos; });
    };
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    expectReadable("About dialog");
    t.keys("Enter");
    ASSERT_TRUE(gone("Дальше")) << t.screen();
    t.keys("F5");
    ASSERT_TRUE(t.waitFor("Ввод параметров")) << t.screen();
    expectReadable("parameter dialog");
    t.keys("Escape");
    ASSERT_TRUE(gone("Ввод параметров")) << t.screen();
    t.keys("F10");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Записать на диск")) << t.screen();
    expectReadable("menu");
    t.keys("Escape");
    ASSERT_TRUE(gone("Записать на диск")) << t.screen();
    t.keys("Escape");
    t.keys("F3");
    ASSERT_TRUE(t.waitFor("Считать файл")) << t.screen();
    expectReadable("file dialog");
    t.keys("Escape");
    ASSERT_TRUE(gone("Считать файл")) << t.screen();
    runExternalToFinalSelect(t);
    expectReadable("final selection");
    t.keys("Escape");
    ASSERT_TRUE(gone("Текущая")) << t.screen();
    t.keys("M-x");
    expectTerminalGivenBack(t, "rc=0");
}

// A print command that hangs, and one that ignores SIGTERM as well: printing is
// shown under way; Esc from the real terminal ends the command and the program goes
// on with the failure shown; a signal (or the terminal hanging up) ends the program
// at once, the command with it (SIGKILL after SIGTERM), and gives the terminal back.
struct PrintWaitCase {
    const char* name;
    bool ignoresTerm; // the command ignores SIGTERM
    int signal;       // sent to the program; 0: Esc is pressed
};

class PrintWait : public ::testing::TestWithParam<PrintWaitCase> {};

TEST_P(PrintWait, EndsTheCommand) {
    TOLV_REQUIRE_TOOLS("tmux");
    const PrintWaitCase c = GetParam();
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    const fs::path hang = t.scratch() / "hang";
    std::ofstream(hang) << "#!/bin/sh\n"
                        << (c.ignoresTerm ? "trap '' TERM\n" : "") << "echo $$ > "
                        << (t.scratch() / "printer.pid").string() << "\nexec sleep 4242\n";
    fs::permissions(hang, fs::perms::owner_all);
    t.startProgram("TOLV_PRINTER='|" + hang.string() + "'");
    const pid_t pid = t.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    runExternalToFinalSelect(t);
    t.keys("Right");
    t.keys("Enter"); // "Печать"
    ASSERT_TRUE(t.waitFor("Вы уверены ?")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("ИДЁТ ПЕЧАТЬ")) << t.screen();
    ASSERT_TRUE(t.waitForFile(t.scratch() / "printer.pid"));
    pid_t printer = 0;
    std::ifstream(t.scratch() / "printer.pid") >> printer;
    ASSERT_GT(printer, 0);
    if (c.signal == 0) {
        t.keys("Escape");
        ASSERT_TRUE(t.waitFor("прервана пользователем")) << t.screen();
        EXPECT_EQ(t.screen().find("rc="), std::string::npos) << t.screen();
    } else {
        ASSERT_EQ(::kill(pid, c.signal), 0);
        expectTerminalGivenBack(t, "rc=" + std::to_string(128 + c.signal));
    }
    EXPECT_TRUE(t.waitUntil([&] { return ::kill(printer, 0) != 0; }))
        << "the print command still runs";
    if (::kill(printer, 0) == 0) ::kill(printer, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, PrintWait,
    ::testing::Values(PrintWaitCase{"EscEndsTheCommand", false, 0},
                      PrintWaitCase{"EscEndsACommandIgnoringTerm", true, 0},
                      PrintWaitCase{"SigtermEndsTheCommand", false, SIGTERM},
                      PrintWaitCase{"SigtermEndsACommandIgnoringTerm", true, SIGTERM},
                      PrintWaitCase{"SighupEndsACommandIgnoringTerm", true, SIGHUP},
                      PrintWaitCase{"SigxcpuEndsACommandIgnoringTerm", true, SIGXCPU}),
    [](const ::testing::TestParamInfo<PrintWaitCase>& info) {
        return std::string(info.param.name);
    });

// A file-size limit met by F2: the program reports the failure and goes on, instead
// of ending on SIGXFSZ with the terminal left raw; nothing is left in the folder.
TEST(FileSizeLimit, F2IsReportedAndTheProgramGoesOn) {
    TOLV_REQUIRE_TOOLS("tmux");
    Terminal t("tmux-256color", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    const std::string s = t.scratch().string();
    std::ofstream(t.scratch() / "limited.sh")
        << "(ulimit -f 0; exec env TOLV_STARTUP_DELAY_MS=0 TOLV_PRINTER=" << s << "/paper.txt "
        << TOLV_BINARY << ")\necho rc=$?\n";
    t.keys("'bash " + s + "/limited.sh' Enter");
    ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("Alt+X - Выход")) << t.screen();
    t.keys("F2");
    ASSERT_TRUE(t.waitFor("Записать файл")) << t.screen();
    t.keys("'" + s + "/X.DAT' Enter");
    ASSERT_TRUE(t.waitFor("Файл не записан:")) << t.screen();
    EXPECT_TRUE(t.waitFor("File too large")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitUntil([&] {
        return t.screen().find("Файл не записан:") == std::string::npos;
    })) << t.screen();
    EXPECT_EQ(t.screen().find("rc="), std::string::npos) << "the program ended\n" << t.screen();
    EXPECT_FALSE(fs::exists(t.scratch() / "X.DAT"));
    for (const auto& e : fs::directory_iterator(t.scratch()))
        EXPECT_NE(e.path().filename().string().rfind(".tolv-", 0), 0u) << e.path();
}

// Terminals without an alternate screen: the screen is cleared on the way out, by
// the menu or by a signal, so that the last desktop does not stay on it.
TEST(NoAlternateScreen, IsClearedOnExit) {
    TOLV_REQUIRE_TOOLS("tmux");
    for (const char* term : {"linux", "vt100"})
        for (bool bySignal : {false, true}) {
            SCOPED_TRACE(std::string(term) + (bySignal ? " SIGUSR1" : " Alt+X"));
            Terminal t(term, 80, 25);
            ASSERT_TRUE(t.waitFor("$")) << t.screen();
            // With TERM=linux curses loads the console mouse library, which keeps a
            // small allocation to the end: not ours for a leak check to report.
            t.startProgram("ASAN_OPTIONS=detect_leaks=0");
            const pid_t pid = t.programPid();
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(t.waitFor("Дальше")) << t.screen();
            t.keys("Enter");
            ASSERT_TRUE(t.waitFor("Alt+X")) << t.screen();
            if (bySignal)
                ASSERT_EQ(::kill(pid, SIGUSR1), 0);
            else
                t.keys("M-x");
            const std::string rc = bySignal ? "rc=" + std::to_string(128 + SIGUSR1) : "rc=0";
            ASSERT_TRUE(t.waitFor(rc)) << t.screen();
            ASSERT_TRUE(t.waitForFile(t.scratch() / "stty.after")) << t.screen();
            const std::string after = t.screen();
            EXPECT_EQ(after.find("Alt+X"), std::string::npos) << after;
            EXPECT_EQ(readFile(t.scratch() / "stty.after"), readFile(t.scratch() / "stty.before"));
        }
}

TEST(DumbTerminal, GivesAClearMessageAndExitCode1) {
    TOLV_REQUIRE_TOOLS("tmux");
    Terminal t("dumb", 80, 25);
    ASSERT_TRUE(t.waitFor("$")) << t.screen();
    t.startProgram();
    ASSERT_TRUE(t.waitFor("rc=1")) << t.screen();
    const std::string s = t.screen();
    EXPECT_NE(s.find("tolv: Терминал TERM=dumb не умеет полноэкранный режим"), std::string::npos)
        << s;
    EXPECT_EQ(s.find("Потряно"), std::string::npos) << "memory lost on the way out\n" << s;
    EXPECT_FALSE(t.alternateScreen());
}

} // namespace
