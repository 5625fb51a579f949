// The terminal guard on a pseudo-terminal. The guard installs process-wide signal
// handlers, so every case runs it in a child of the test; the test keeps both ends
// of the pty open and judges from outside: how the child ended, the settings the
// slave has afterwards and the bytes that reached the master.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "os/terminal_guard.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);

// Exit codes of a child that did not get as far as its last step.
constexpr int kSetupFailed = 90;
constexpr int kBodyReturned = 91;

// Written to the slave by the test once the child has ended: what the master reads
// before it is what the child wrote.
const std::string kMarker = "\x01<end of the child's output>\x02";

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

termios rawFrom(const termios& cooked) {
    termios raw = cooked;
    cfmakeraw(&raw);
    return raw;
}

// What a child tells the test through its report pipe; one write each, so records
// from several processes do not mix.
struct Record {
    char tag;
    pid_t value;
};

void sendRecord(int fd, char tag, pid_t value) {
    Record r;
    std::memset(&r, 0, sizeof r);
    r.tag = tag;
    r.value = value;
    ssize_t ignored = ::write(fd, &r, sizeof r);
    (void)ignored;
}

// Waits (bounded) until `fd` is readable; false on timeout.
bool readable(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

struct Pty {
    int master = -1;
    int slave = -1;
    termios cooked{};

    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        const char* name = ::ptsname(master);
        if (name) slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave >= 0 && ::tcgetattr(slave, &cooked) != 0) {
            ::close(slave);
            slave = -1;
        }
    }
    ~Pty() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    termios modesNow() const {
        termios now{};
        ::tcgetattr(slave, &now);
        return now;
    }
};

// What the guarded child has to work with.
struct ChildSide {
    int slave;
    termios cooked;
    termios raw;
    int report; // write end of the report pipe
};

// A child that takes the pty's slave over as a screen does (raw modes, guarded with
// `leave`) and then runs `body`, which is to end the child.
class GuardedChild {
public:
    GuardedChild(Pty& pty, const std::string& leave,
                 const std::function<void(const ChildSide&)>& body)
        : pty_(pty) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::close(pty.master);
            runChild(ChildSide{pty.slave, pty.cooked, rawFrom(pty.cooked), fds[1]}, leave, body);
        }
        ::close(fds[1]);
        report_ = fds[0];
    }
    ~GuardedChild() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (report_ >= 0) ::close(report_);
    }
    GuardedChild(const GuardedChild&) = delete;
    GuardedChild& operator=(const GuardedChild&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0 && report_ >= 0; }

    // The next record the child (or a process it started) sends; tag 0 on timeout.
    Record nextRecord() {
        Record r{};
        std::size_t got = 0;
        const auto deadline = Clock::now() + kPatience;
        while (got < sizeof r && readable(report_, deadline)) {
            const ssize_t n = ::read(report_, reinterpret_cast<char*>(&r) + got, sizeof r - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got == sizeof r ? r : Record{};
    }

    // Every further record, until every writer has ended (bounded).
    std::vector<Record> remainingRecords() {
        std::vector<Record> all;
        for (Record r = nextRecord(); r.tag != 0; r = nextRecord()) all.push_back(r);
        return all;
    }

    // The child's wait status; -1 if it did not end in time (it is killed then).
    int wait() {
        const auto deadline = Clock::now() + kPatience;
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (done < 0 || Clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        reaped_ = true;
        return status;
    }

    // What the child wrote to the terminal: everything the master reads before the
    // marker the test writes to the slave once the child has ended.
    std::string written() {
        const ssize_t put = ::write(pty_.slave, kMarker.data(), kMarker.size());
        if (put != static_cast<ssize_t>(kMarker.size())) return "(marker not written)";
        std::string bytes;
        const auto deadline = Clock::now() + kPatience;
        while (bytes.find(kMarker) == std::string::npos) {
            if (!readable(pty_.master, deadline)) return bytes + "(timeout)";
            char buffer[1024];
            const ssize_t n = ::read(pty_.master, buffer, sizeof buffer);
            if (n <= 0) return bytes + "(read failed)";
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes.substr(0, bytes.find(kMarker));
    }

private:
    [[noreturn]] static void runChild(const ChildSide& side, const std::string& leave,
                                      const std::function<void(const ChildSide&)>& body) {
        // The signals take their default course (not one the test runner or a
        // sanitizer set up), and a crash leaves no core file behind.
        for (int signal : tolv::os::fatalSignals()) ::signal(signal, SIG_DFL);
        sigset_t fatal;
        sigemptyset(&fatal);
        for (int signal : tolv::os::fatalSignals()) sigaddset(&fatal, signal);
        ::sigprocmask(SIG_UNBLOCK, &fatal, nullptr);
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);

        if (::tcsetattr(side.slave, TCSANOW, &side.raw) != 0) ::_exit(kSetupFailed);
        termios now{};
        if (::tcgetattr(side.slave, &now) != 0 || !sameModes(now, side.raw) ||
            sameModes(now, side.cooked))
            ::_exit(kSetupFailed);
        tolv::os::guardTerminal(side.slave, side.cooked, leave);
        body(side);
        ::_exit(kBodyReturned);
    }

    Pty& pty_;
    pid_t pid_ = -1;
    int report_ = -1;
    bool reaped_ = false;
};

std::string describe(int status) {
    if (status == -1) return "did not end in time";
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

bool diedOf(int status, int signal) {
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

const std::string kLeave = "\x18\x1b[0m\x1b[?1l\x1b>\x1b[?25h\x1b[?1049l";

class TerminalGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(pty.slave, 0) << "no pseudo-terminal: " << std::strerror(errno);
        // The pty starts in the usual line mode, which the child's raw modes differ from.
        ASSERT_FALSE(sameModes(pty.cooked, rawFrom(pty.cooked)));
    }
    Pty pty;
};

// Each fatal signal, sent from outside or raised by the program itself: the
// terminal gets its settings and the leaving bytes back once, and the program ends
// of that very signal.
TEST_F(TerminalGuardTest, FatalSignalRestoresTheTerminalOnceAndEndsWithThatSignal) {
    struct Case {
        int signal;
        bool fromOutside; // sent by the test rather than raised by the child
    };
    const Case cases[] = {
        {SIGTERM, true},   {SIGINT, true},   {SIGHUP, true},    {SIGQUIT, true},
        {SIGTERM, false},  {SIGSEGV, false}, {SIGABRT, false},  {SIGFPE, false},
        {SIGPIPE, true},   {SIGXCPU, true},  {SIGTRAP, true},   {SIGSYS, true},
        {SIGPWR, true},    {SIGIO, true},    {SIGPROF, false},  {SIGVTALRM, false},
        {SIGSTKFLT, true}, {SIGRTMIN, true}, {SIGRTMAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(::strsignal(c.signal)) + (c.fromOutside ? " sent" : " raised"));
        ::tcsetattr(pty.slave, TCSANOW, &pty.cooked);
        GuardedChild child(pty, kLeave, [c](const ChildSide& side) {
            if (!c.fromOutside) ::raise(c.signal);
            sendRecord(side.report, 'A', 0);
            for (;;) ::pause();
        });
        ASSERT_TRUE(child.started());
        if (c.fromOutside) {
            ASSERT_EQ(child.nextRecord().tag, 'A') << "the child never got ready";
            ::kill(child.pid(), c.signal);
        }
        const int status = child.wait();
        EXPECT_TRUE(diedOf(status, c.signal)) << describe(status);
        EXPECT_EQ(child.written(), kLeave);
        EXPECT_TRUE(sameModes(pty.modesNow(), pty.cooked));
    }
}

// Putting the terminal back directly does what a signal would, once: a second call
// and a later signal find nothing to restore.
TEST_F(TerminalGuardTest, RestoringDirectlyForgetsTheTerminal) {
    GuardedChild child(pty, kLeave, [](const ChildSide& side) {
        tolv::os::restoreGuardedTerminal();
        termios now{};
        ::tcgetattr(side.slave, &now);
        sendRecord(side.report, 'R', sameModes(now, side.cooked) ? 1 : 0);
        tolv::os::restoreGuardedTerminal();
        // Raw again: a restore by the signal below would show.
        ::tcsetattr(side.slave, TCSANOW, &side.raw);
        ::raise(SIGTERM);
    });
    ASSERT_TRUE(child.started());
    const int status = child.wait();
    EXPECT_TRUE(diedOf(status, SIGTERM)) << describe(status);
    const Record restored = child.nextRecord();
    EXPECT_EQ(restored.tag, 'R');
    EXPECT_EQ(restored.value, 1) << "the first call did not put the settings back";
    EXPECT_EQ(child.written(), kLeave);
    EXPECT_TRUE(sameModes(pty.modesNow(), rawFrom(pty.cooked)));
}

// A screen that gave the terminal back itself: the guard leaves it alone.
TEST_F(TerminalGuardTest, ReleasedTerminalIsLeftAsItIs) {
    GuardedChild child(pty, kLeave, [](const ChildSide&) {
        tolv::os::releaseTerminal();
        ::raise(SIGTERM);
    });
    ASSERT_TRUE(child.started());
    const int status = child.wait();
    EXPECT_TRUE(diedOf(status, SIGTERM)) << describe(status);
    EXPECT_EQ(child.written(), "");
    EXPECT_TRUE(sameModes(pty.modesNow(), rawFrom(pty.cooked)));
}

// The leaving bytes are kept up to 512; a longer text loses its tail, not its head.
TEST_F(TerminalGuardTest, LeaveTextIsKeptUpTo512Bytes) {
    for (std::size_t size : {0u, 1u, 511u, 512u, 513u, 1000u}) {
        SCOPED_TRACE(size);
        std::string leave;
        for (std::size_t i = 0; i < size; ++i)
            leave += static_cast<char>('!' + (i * 7 + i / 26) % 90);
        ::tcsetattr(pty.slave, TCSANOW, &pty.cooked);
        GuardedChild child(pty, leave, [](const ChildSide&) { ::raise(SIGTERM); });
        ASSERT_TRUE(child.started());
        const int status = child.wait();
        EXPECT_TRUE(diedOf(status, SIGTERM)) << describe(status);
        EXPECT_EQ(child.written(), leave.substr(0, 512));
        EXPECT_TRUE(sameModes(pty.modesNow(), pty.cooked));
    }
}

// A process group the guarded program waits for (a printer command, say): the
// leader and a member each report who sent them SIGTERM.
int g_reportFd = -1;
char g_who = 0;

void reportSender(int, siginfo_t* info, void*) {
    sendRecord(g_reportFd, g_who, info->si_pid);
    ::_exit(0);
}

// Starts the group (its leader is returned) and waits until both are listening.
pid_t startWatchedGroup(int report) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t leader = ::fork();
    if (leader == 0) {
        ::setpgid(0, 0);
        g_reportFd = report;
        g_who = 'G';
        struct sigaction action {};
        action.sa_sigaction = reportSender;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::alarm(5); // never outlives a failed test for long
        if (::fork() == 0) {
            g_who = 'M';
            ::alarm(5);
        }
        ssize_t ignored = ::write(ready[1], "r", 1);
        (void)ignored;
        for (;;) ::pause();
    }
    ::setpgid(leader, leader);
    ::close(ready[1]);
    char got[2];
    std::size_t have = 0;
    const auto deadline = Clock::now() + kPatience;
    while (have < 2 && readable(ready[0], deadline)) {
        const ssize_t n = ::read(ready[0], got + have, 2 - have);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(ready[0]);
    return have == 2 ? leader : -1;
}

TEST_F(TerminalGuardTest, WatchedChildGroupIsEndedWithTheProgram) {
    for (bool forgotten : {false, true}) {
        SCOPED_TRACE(forgotten ? "forgotten" : "watched");
        GuardedChild child(pty, kLeave, [forgotten](const ChildSide& side) {
            const pid_t leader = startWatchedGroup(side.report);
            if (leader < 0) ::_exit(kSetupFailed);
            tolv::os::watchChild(leader);
            if (forgotten) tolv::os::forgetChild(leader);
            sendRecord(side.report, 'L', leader);
            ::raise(SIGTERM);
        });
        ASSERT_TRUE(child.started());
        const int status = child.wait();
        EXPECT_TRUE(diedOf(status, SIGTERM)) << describe(status);
        const Record leader = child.nextRecord();
        ASSERT_EQ(leader.tag, 'L');
        ASSERT_GT(leader.value, 0);
        // A forgotten group is left running; the test ends it, and its own signal
        // must be the first one the group sees.
        if (forgotten) ::kill(-leader.value, SIGTERM);
        const pid_t expectedSender = forgotten ? ::getpid() : child.pid();
        std::string who;
        for (const Record& r : child.remainingRecords()) {
            who += r.tag;
            EXPECT_EQ(r.value, expectedSender) << "signal to " << r.tag;
        }
        std::sort(who.begin(), who.end());
        EXPECT_EQ(who, "GM");
        EXPECT_EQ(child.written(), kLeave);
    }
}

} // namespace

namespace {

// The raw modes a screen takes the terminal over with, and the settings given back
// at its orderly end; a descriptor that is no terminal is refused with the reason.
TEST(TerminalModes, RawModesAndBack) {
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal: " << std::strerror(errno);
    const auto saved = tolv::os::enterRawModes(pty.slave);
    ASSERT_TRUE(saved) << saved.why();
    EXPECT_TRUE(sameModes(*saved, pty.cooked));
    const termios now = pty.modesNow();
    EXPECT_EQ(now.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
    EXPECT_EQ(now.c_cc[VMIN], 1);
    tolv::os::restoreModes(pty.slave, *saved);
    EXPECT_TRUE(sameModes(pty.modesNow(), pty.cooked));

    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const auto refused = tolv::os::enterRawModes(fds[0]);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.why().rfind("terminal settings unreadable: ", 0), 0u) << refused.why();
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
