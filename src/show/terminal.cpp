/*
 * Takes over the controlling terminal for full-screen graphics and hands it back with its saved
 * modes. Opening claims a process-wide slot, switches to raw modes, registers the restoring bytes
 * with the terminal guard and only then enters the alternate screen; closing undoes this. Queries
 * are written and their answers collected through `read` until a parser accepts them. Bytes that
 * belong to no answer go to `unread_`, which the next `read` hands out before it touches the
 * descriptor.
 */
#include "show/terminal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "os/terminal_guard.h"
#include "text/catalogue.h"

namespace tolv::show {

using namespace text::literals;

namespace {

// Besides the alternate screen and the hidden cursor this turns on application cursor keys and the
// application keypad, so keys can arrive as "ESC O letter".
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?1h\x1b=\x1b[2J";
// The attributes are reset before the erase so that it fills with the default background; the
// alternate screen is left last, so the erase does not touch the user's own screen.
constexpr char kLeave[] = "\x1b[0m\x1b[2J\x1b[?1l\x1b>\x1b[?25h\x1b[?1049l";

// Whether a Terminal holds the terminal now.
std::atomic<int> activeFd{-1};

void restoreFrom(int fd, const termios& saved) {
    ssize_t ignored = ::write(fd, kLeave, sizeof kLeave - 1);
    (void)ignored;
    os::restoreModes(fd, saved);
}

} // namespace

os::Result<Terminal> Terminal::open() {
    if (activeFd.load() >= 0)
        return os::failure(std::string("терминал уже занят графическим экраном"_tr));
    // /dev/tty reaches the terminal even when standard input or output is redirected; O_CLOEXEC
    // keeps the descriptor out of programs started by exec.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return os::failure(std::string("нет терминала: "_tr) + std::strerror(errno));
    os::Result<termios> saved = os::enterRawModes(fd);
    if (!saved) {
        ::close(fd);
        return saved.failure();
    }
    // Claimed only after the modes have changed: both failure returns above leave the slot free
    // for another attempt.
    activeFd = fd;
    // A cut escape sequence is cancelled (CAN) before the modes are left.
    os::guardTerminal(fd, *saved, std::string("\x18") + kLeave);
    Terminal terminal(fd, *saved);
    terminal.write(kEnter);
    return terminal;
}

Terminal::Terminal(Terminal&& other) noexcept
    : fd_(other.fd_), saved_(other.saved_), unread_(std::move(other.unread_)) {
    // The moved-from object must give up the descriptor, or its destructor would restore the modes
    // and close the terminal under the new owner. `open` itself moves its local Terminal into the
    // result.
    other.fd_ = -1;
}

Terminal::~Terminal() {
    close();
}

void Terminal::close() {
    // Makes a second call harmless, and the destructor of a moved-from object too.
    if (fd_ < 0) return;
    if (activeFd.exchange(-1) == fd_) os::releaseTerminal();
    restoreFrom(fd_, saved_);
    ::close(fd_);
    fd_ = -1;
}

bool Terminal::write(std::string_view bytes) {
    // The kernel may take only part of the bytes, so the rest is offered again; true means that
    // all of them were written.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Terminal::read(int timeoutMs, bool& closed) {
    closed = false;
    // Kept bytes are returned at once, without polling, and the exchange leaves `unread_` empty.
    if (!unread_.empty()) return std::exchange(unread_, {});
    pollfd p{fd_, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // Zero is a timeout and leaves `closed` false; only a failed poll counts as the end of input.
    if (ready <= 0) {
        closed = ready < 0;
        return {};
    }
    char buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
        closed = true;
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

Terminal::Size Terminal::size() const {
    winsize ws{};
    // A terminal that reports zero columns or rows counts as unknown and gets the defaults, 80 by
    // 24 without pixel sizes.
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
    return {};
}

std::string Terminal::readAnswer(int timeoutMs,
                                 const std::function<bool(const std::string&)>& answered) {
    std::string received;
    // One deadline covers all the reads, so an answer trickling in byte by byte cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!answered(received)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        bool closed = false;
        received += read(static_cast<int>(left), closed);
        if (closed) break;
    }
    return received;
}

std::optional<std::vector<int>> Terminal::primaryDeviceAttributes(int timeoutMs) {
    if (!write("\x1b[c")) return std::nullopt;
    const std::string received = readAnswer(timeoutMs, [](const std::string& bytes) {
        return parseDeviceAttributes(bytes).has_value();
    });
    if (auto answer = parseDeviceAttributes(received)) {
        // The reads drained `unread_` into `received` first, so older keys come back ahead of
        // newer ones.
        unread_ += answer->rest;
        return answer->parameters;
    }
    unread_ += received;
    return std::nullopt;
}

TerminalAnswers Terminal::askGraphics(int timeoutMs, std::string_view queries) {
    if (!write(queries)) return {};
    const std::string received = readAnswer(
        timeoutMs, [](const std::string& bytes) { return parseTerminalAnswers(bytes).complete; });
    TerminalAnswers answers = parseTerminalAnswers(received);
    unread_ += answers.rest;
    return answers;
}

std::optional<Terminal::Answer> Terminal::parseDeviceAttributes(std::string_view bytes) {
    const auto start = bytes.find("\x1b[?");
    if (start == std::string_view::npos) return std::nullopt;
    Answer answer;
    int value = 0;
    bool digits = false;
    for (std::size_t i = start + 3; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c == ';' || c == 'c') {
            // An empty part adds nothing, so "ESC [ ? c" gives an empty list. With "x" before and
            // "y" after it, "ESC [ ? 62 ; 4 c" gives 62 and 4, and `rest` is "xy".
            if (digits) answer.parameters.push_back(value);
            value = 0;
            digits = false;
            if (c == 'c') {
                answer.rest =
                    std::string(bytes.substr(0, start)) + std::string(bytes.substr(i + 1));
                return answer;
            }
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace tolv::show
