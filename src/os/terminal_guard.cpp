#include "os/terminal_guard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "os/output_file.h"

namespace tolv::os {

namespace {

// The named signals whose default action ends the process; the real-time ones are
// added at run time (their range is the C library's).
constexpr int kNamedFatalSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2,
    SIGALRM,   SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP, SIGSYS,
    SIGXCPU,   SIGXFSZ, SIGPIPE, SIGPROF, SIGVTALRM, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr std::size_t kMaxSignals = 64;

// Filled once before any handler is installed; read by the handler.
struct SignalList {
    std::array<int, kMaxSignals> signals{};
    std::size_t count = 0;
};

const SignalList& signalList() {
    static const SignalList list = [] {
        SignalList l;
        for (int signal : kNamedFatalSignals) l.signals[l.count++] = signal;
        for (int signal = SIGRTMIN; signal <= SIGRTMAX && l.count < kMaxSignals; ++signal)
            l.signals[l.count++] = signal;
        return l;
    }();
    return list;
}

// Written by the owning thread before `terminalFd` is set; read by the handler.
struct GuardedTerminal {
    termios saved{};
    std::array<char, 512> leave{};
    std::size_t leaveSize = 0;
};
GuardedTerminal g_terminal;
// -1 means no terminal is guarded; another value tells the handler that g_terminal is completely
// filled in.
std::atomic<int> g_terminalFd{-1};

std::array<std::atomic<pid_t>, 8> g_children{};
std::array<struct sigaction, kMaxSignals> g_previous{};
std::once_flag g_installed;

void restoreNow() noexcept {
    // The exchange lets one caller alone do the restoring, so a signal during
    // restoreGuardedTerminal() does not repeat it. If writing the leave bytes fails, the settings
    // are still put back.
    const int fd = g_terminalFd.exchange(-1);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < g_terminal.leaveSize) {
        const ssize_t n = ::write(fd, g_terminal.leave.data() + done, g_terminal.leaveSize - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(fd, TCSADRAIN, &g_terminal.saved);
}

void sleepMs(long ms) noexcept {
    timespec pause{0, ms * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Whether anything of the group led by `pid` is left: the leader still running, or
// any other member (the leader is reaped once it has ended: it is our child).
bool groupLeft(pid_t pid) noexcept {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0 || ::kill(-pid, 0) == 0;
}

// SIGTERM to every watched group, then SIGKILL to what is left after a second.
void endChildren() noexcept {
    std::array<pid_t, 8> pids{};
    std::size_t count = 0;
    for (auto& child : g_children) {
        const pid_t pid = child.exchange(0);
        if (pid > 0) pids[count++] = pid;
    }
    for (std::size_t i = 0; i < count; ++i) {
        ::kill(-pids[i], SIGTERM);
        ::kill(pids[i], SIGTERM);
    }
    for (int step = 0; step < 100; ++step) {
        bool any = false;
        for (std::size_t i = 0; i < count; ++i)
            if (groupLeft(pids[i])) any = true;
        if (!any) return;
        sleepMs(10);
    }
    for (std::size_t i = 0; i < count; ++i) {
        ::kill(-pids[i], SIGKILL);
        ::kill(pids[i], SIGKILL);
    }
}

void cleanUp() noexcept {
    endChildren();
    removePendingTemporaries();
    restoreNow();
}

void unblock(int signal) noexcept {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void onFatalSignal(int signal) {
    cleanUp();
    // The signal's usual course (or the handler that was there before ours).
    const SignalList& list = signalList();
    for (std::size_t i = 0; i < list.count; ++i)
        if (list.signals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
    unblock(signal);
    ::raise(signal);
}

} // namespace

Result<termios> enterRawModes(int fd) {
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0)
        return failure(std::string("terminal settings unreadable: ") + std::strerror(errno));
    termios raw = saved;
    // With ICRNL off, Enter arrives as CR, and with IXON off Ctrl-S and Ctrl-Q arrive as bytes
    // instead of halting the output.
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    // A read waits for at least one byte, with no time limit.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSAFLUSH, &raw) != 0)
        return failure(std::string("terminal cannot be put in raw mode: ") + std::strerror(errno));
    return saved;
}

void restoreModes(int fd, const termios& saved) {
    ::tcsetattr(fd, TCSAFLUSH, &saved);
}

std::span<const int> fatalSignals() {
    const SignalList& list = signalList();
    return {list.signals.data(), list.count};
}

void installFatalSignalHandlers() {
    // A second thread that comes here while the first installs waits until it is done.
    std::call_once(g_installed, [] {
        const SignalList& list = signalList();
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // While one fatal signal is handled, the others wait.
        for (std::size_t i = 0; i < list.count; ++i) sigaddset(&action.sa_mask, list.signals[i]);
        for (std::size_t i = 0; i < list.count; ++i) {
            // One call sets ours and reads what was there; a signal the program was
            // started with ignored goes back to being ignored (one arriving in between
            // is handled by ours, which ends in that same earlier action).
            ::sigaction(list.signals[i], &action, &g_previous[i]);
            if (g_previous[i].sa_handler == SIG_IGN)
                ::sigaction(list.signals[i], &g_previous[i], nullptr);
        }
    });
}

void endAsOnSignal(int signal) noexcept {
    // The other fatal signals wait: the clean-up is done once.
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    cleanUp();
    ::signal(signal, SIG_DFL);
    unblock(signal);
    ::raise(signal);
    ::_exit(128 + signal);
}

void guardTerminal(int fd, const termios& saved, std::string_view leave) {
    installFatalSignalHandlers();
    // Withdrawn while the fields change, so that a signal in between does not use a mixture of old
    // and new settings.
    g_terminalFd.store(-1);
    g_terminal.saved = saved;
    g_terminal.leaveSize = std::min(leave.size(), g_terminal.leave.size());
    std::memcpy(g_terminal.leave.data(), leave.data(), g_terminal.leaveSize);
    g_terminalFd.store(fd);
}

void releaseTerminal() {
    g_terminalFd.store(-1);
}

void restoreGuardedTerminal() noexcept {
    restoreNow();
}

void watchChild(pid_t pid) {
    installFatalSignalHandlers();
    for (auto& child : g_children) {
        pid_t expected = 0;
        if (child.compare_exchange_strong(expected, pid)) return;
    }
}

void forgetChild(pid_t pid) {
    for (auto& child : g_children) {
        // The slot is cleared only if it still holds this pid; the handler may have emptied it
        // already.
        pid_t expected = pid;
        if (child.compare_exchange_strong(expected, 0)) return;
    }
}

} // namespace tolv::os

namespace tolv::os {

int endProcessGroup(pid_t pid, int graceMs) noexcept {
    if (pid <= 0) return -1;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int waited = 0; waited < graceMs; waited += 10) {
        if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
        if (reaped && ::kill(-pid, 0) != 0) return status;
        sleepMs(10);
    }
    // Whatever of the group ignores SIGTERM is killed.
    ::kill(-pid, SIGKILL);
    if (!reaped) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
    }
    return status;
}

} // namespace tolv::os
