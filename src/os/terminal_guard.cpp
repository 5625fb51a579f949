/*
 * Switches a terminal to raw mode and back, and cleans up when a fatal signal arrives.
 * guardTerminal() and watchChild() record in globals what onFatalSignal() will need, and both
 * install the handlers first. The handler ends the children, removes temporary files, restores the
 * terminal and raises the signal again under its previous action. Data shared with the handler is
 * published through atomics.
 */
#include "os/terminal_guard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <unistd.h>

#include "os/output_file.h"

namespace tolv::os {

namespace {

constexpr std::size_t kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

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
std::array<struct sigaction, kSignalCount> g_previous{};
std::atomic<bool> g_installed{false};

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

void onFatalSignal(int signal) {
    for (auto& child : g_children) {
        const pid_t pid = child.exchange(0);
        if (pid > 0) {
            ::kill(-pid, SIGTERM);
            ::kill(pid, SIGTERM);
        }
    }
    removePendingTemporaries();
    restoreNow();
    // The signal's usual course (or the handler that was there before ours).
    for (std::size_t i = 0; i < kSignalCount; ++i)
        if (kFatalSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
    // The signal is blocked while its handler runs. Unblocking it lets raise() deliver it at once,
    // now to the previous action.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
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

void installFatalSignalHandlers() {
    if (g_installed.exchange(true)) return;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // While one fatal signal is handled, the others wait.
    for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
    // The previous action is stored before ours is set, because a signal may arrive right after
    // and the handler then reads g_previous.
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        ::sigaction(kFatalSignals[i], nullptr, &g_previous[i]);
        // A signal the program was started with ignored stays ignored.
        if (g_previous[i].sa_handler == SIG_IGN) continue;
        ::sigaction(kFatalSignals[i], &action, nullptr);
    }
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
