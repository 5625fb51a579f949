/*
 * Runs an SDL window in a forked child and talks to it over a socket pair. WindowProcess::open
 * forks, and the child drops the program's signal handlers and terminal before runWindow opens the
 * display and reports the outcome. After that show and discardKeys send messages to the child,
 * while readKey takes the key codes it sends back. Messages carry no separators, so both sides
 * must agree on their exact sizes, and a broken transfer ends the connection through lose(). A
 * negative socket_ marks the window as gone, and later calls then return at once.
 */
#include "show/window_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "draw/key_codes.h"
#include "os/terminal_guard.h"
#include "show/sdl_display.h"
#include "text/catalogue.h"

namespace tolv::show {

using namespace text::literals;

namespace {

// Messages: to the window 'S' (width, height, 16 RGB colours, the colour numbers) and
// 'D' (discard keys); from it 'C' when connected to the window system, then once 'O'
// (open) or 'F' + length + reason, then 'K' + code for every key. Numbers are 32 bits
// in the machine's order.
constexpr char kShow = 'S', kDiscard = 'D', kConnected = 'C', kOpened = 'O', kFailed = 'F',
               kKey = 'K';
// One byte for the kind and four for the code.
constexpr std::size_t kKeyMessage = 5;
// How long a picture may wait for the window to take it.
constexpr int kSendTimeoutMs = 5000;

// Copies the number as it lies in memory; both ends are the same program on the same machine, so
// no byte order has to be fixed.
void appendNumber(std::string& out, std::uint32_t n) {
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

// memcpy is used because the number may start at an unaligned address, as it does after the kind
// byte of a key message.
std::uint32_t numberAt(const char* bytes) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes, sizeof n);
    return n;
}

// A deadline already passed gives 0 and not a negative number, which poll would take as a wait
// without end.
int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads exactly `size` bytes before the deadline (none: as long as it takes); false
// on end of file, error or time up.
bool readExactly(int fd, char* out, std::size_t size, int timeoutMs) {
    // With a negative timeout the deadline is not used. A timeout of 0 still reads bytes that have
    // already arrived, which discardKeys relies on.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::size_t done = 0;
    while (done < size) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs < 0 ? -1 : remainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::recv(fd, out + done, size - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes all of `bytes` before the deadline; false when the other side is gone or
// does not take them in time.
bool sendAll(int fd, std::string_view bytes, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into an error instead of SIGPIPE, and MSG_DONTWAIT
        // keeps a full buffer from blocking beyond the deadline; the poll below does the waiting.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd p{fd, POLLOUT, 0};
        const int left = remainingMs(deadline);
        // An interrupted poll, or one that ends a little early, goes round again as long as time
        // remains.
        if (left == 0 || (::poll(&p, 1, left) == 0 && remainingMs(deadline) == 0)) return false;
    }
    return true;
}

// The child's side: the window, fed from the socket, its keys sent back.
[[noreturn]] void runWindow(int fd, const std::string& libraryName) {
    // The callback sends kConnected from within open, which lets the parent change from the short
    // wait for the window system to the longer wait for the window.
    auto opened = SdlDisplay::open(
        libraryName, [fd] { sendAll(fd, std::string(1, kConnected), kSendTimeoutMs); });
    if (!opened) {
        std::string failed(1, kFailed);
        appendNumber(failed, static_cast<std::uint32_t>(opened.why().size()));
        failed += opened.why();
        sendAll(fd, failed, kSendTimeoutMs);
        ::_exit(1);
    }
    auto window = *std::move(opened);
    if (!sendAll(fd, std::string(1, kOpened), kSendTimeoutMs)) ::_exit(1);
    for (;;) {
        // Keys and messages take turns: after each try for a key the socket is polled without
        // waiting, so neither side holds up the other for long.
        if (auto code = window->readKeyWithin(20)) {
            std::string message(1, kKey);
            appendNumber(message, static_cast<std::uint32_t>(*code));
            // The code is sent before closed() is asked, so the key that came with the closing
            // still reaches the parent.
            if (!sendAll(fd, message, kSendTimeoutMs) || window->closed()) break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) continue;
        char kind = 0;
        // When the parent closes its socket, poll reports it as readable and this read fails at
        // end of file; that is how the child learns that it should end.
        if (!readExactly(fd, &kind, 1, -1)) break;
        if (kind == kDiscard) {
            window->discardKeys();
        } else if (kind == kShow) {
            // Two four-byte numbers and three bytes per colour, in the order WindowProcess::show
            // writes them; colour 2 lies at bytes 14 to 16.
            char header[8 + 3 * draw::Palette::kColours];
            if (!readExactly(fd, header, sizeof header, -1)) break;
            const int width = static_cast<int>(numberAt(header));
            const int height = static_cast<int>(numberAt(header + 4));
            // The sizes are checked before they are used to allocate. A number above the int range
            // turns negative here and is refused too.
            if (width <= 0 || height <= 0 || width > 16384 || height > 16384) break;
            std::array<draw::Rgb, draw::Palette::kColours> colours{};
            for (int c = 0; c < draw::Palette::kColours; ++c)
                colours[c] = draw::Rgb{static_cast<std::uint8_t>(header[8 + 3 * c]),
                                       static_cast<std::uint8_t>(header[9 + 3 * c]),
                                       static_cast<std::uint8_t>(header[10 + 3 * c])};
            // One byte per pixel, row by row: in a picture 640 wide, pixel (5, 2) is byte 1285.
            std::string pixels(static_cast<std::size_t>(width) * height, '\0');
            if (!readExactly(fd, pixels.data(), pixels.size(), -1)) break;
            draw::Canvas canvas(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    canvas.put(
                        x, y,
                        static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(y) * width + x]));
            window->show(canvas, draw::Palette(colours));
        } else {
            // The length of an unknown message cannot be told, so the next message could not be
            // found either.
            break;
        }
    }
    // _exit runs no destructors, so the window is destroyed by hand first.
    window.reset();
    ::_exit(0);
}

// In the child before anything else: no signal handler or descriptor of the program's
// (its terminal above all) is used, and it leads a process group of its own.
void leaveTheProgram(int keep) {
    // The caller still has signals blocked, so none can arrive while the program's handlers are
    // being replaced.
    for (int signal : os::fatalSignals()) ::signal(signal, SIG_DFL);
    os::releaseTerminal();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        // If the program was started with a standard descriptor closed, the socket may have taken
        // its number; keep stops it from being overwritten.
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            if (fd != keep) ::dup2(null, fd);
        // For the same reason null may itself be one of the standard descriptors, and then it has
        // to stay open.
        if (null > STDERR_FILENO) ::close(null);
    }
    ::setpgid(0, 0);
}

} // namespace

os::Result<std::unique_ptr<WindowProcess>> WindowProcess::open(const std::string& libraryName,
                                                               int timeoutMs) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return os::failure(std::string("нет сокета для окна: "_tr) + std::strerror(errno));
    // No signal reaches the child before its handlers are the default ones.
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(sockets[0]);
        leaveTheProgram(sockets[1]);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        runWindow(sockets[1], libraryName);
    }
    // Saved at once, because the calls that follow may change errno before the message is built.
    const int forkError = errno;
    // Parent and child both set the process group, so it exists whichever of them runs first. The
    // child is registered while signals are still blocked.
    if (pid > 0) {
        ::setpgid(pid, pid);
        os::watchChild(pid);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(sockets[1]);
    if (pid < 0) {
        ::close(sockets[0]);
        return os::failure(std::string("нет процесса для окна: "_tr) + std::strerror(forkError));
    }
    // From here the object owns the process and the socket, so its destructor cleans up on a
    // return that has not called lose().
    std::unique_ptr<WindowProcess> window(new WindowProcess(pid, sockets[0]));
    char answer = 0;
    bool answered = readExactly(window->socket_, &answer, 1, timeoutMs);
    // Connected, the window (and its renderer) may take longer to make.
    const bool connected = answered && answer == kConnected;
    // A first answer of kFailed skips this second wait and goes on to the reason below.
    if (connected) answered = readExactly(window->socket_, &answer, 1, kWindowTimeoutMs);
    if (!answered) {
        // Time up, or the window's process has ended (the server went away meanwhile).
        pollfd p{window->socket_, POLLIN, 0};
        // After end of file the socket still polls as readable, while after a time-out it has
        // nothing to report. This must be asked before lose() closes the socket.
        const bool ended = ::poll(&p, 1, 0) > 0;
        window->lose();
        if (ended)
            return os::failure(
                std::string("процесс окна завершился раньше, чем открылось окно"_tr));
        if (connected)
            return os::failure(std::string("окно не создано за "_tr) +
                               std::to_string(kWindowTimeoutMs / 1000) + std::string(" с"_tr));
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return os::failure(std::string("оконная система не ответила за "_tr) +
                           std::to_string(timeoutMs / 1000) + std::string(" с (DISPLAY="_tr) +
                           std::string(display ? display : "") +
                           ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")");
    }
    if (answer == kOpened) return window;
    std::string reason(std::string_view("окно не открылось"_tr));
    char length[4];
    // The length is cut to 4096 before allocating; if the text does not arrive whole, the general
    // reason stays.
    if (answer == kFailed && readExactly(window->socket_, length, sizeof length, timeoutMs)) {
        std::string text(std::min<std::uint32_t>(numberAt(length), 4096), '\0');
        if (readExactly(window->socket_, text.data(), text.size(), timeoutMs)) reason = text;
    }
    window->lose();
    return os::failure(reason);
}

// Gives the child about half a second (50 waits of 10 ms) to end after the socket closes, then
// lose() ends its group. Nothing is left to do when lose() has already run.
WindowProcess::~WindowProcess() {
    if (socket_ < 0) return;
    // The window ends by itself when the socket closes; it is ended when it does not.
    ::close(socket_);
    socket_ = -1;
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            os::forgetChild(pid_);
            return;
        }
        ::usleep(10000);
    }
    lose();
}

// May be called again without effect, since it resets both members. The child is ended before it
// is forgotten.
void WindowProcess::lose() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    if (pid_ > 0) {
        os::endProcessGroup(pid_, 200);
        os::forgetChild(pid_);
    }
    pid_ = -1;
}

bool WindowProcess::send(const std::string& bytes) {
    if (socket_ < 0) return false;
    // A failed send may have left half a message in the stream, which the child could no longer
    // read in step, so the connection is given up.
    if (sendAll(socket_, bytes, kSendTimeoutMs)) return true;
    lose();
    return false;
}

// Builds the message whole: kind, sizes, colours, then the pixels, which must number width times
// height as the child expects. A failed send is not returned; it shows in lost().
void WindowProcess::show(const draw::Canvas& canvas, const draw::Palette& palette) {
    std::string message(1, kShow);
    appendNumber(message, static_cast<std::uint32_t>(canvas.width()));
    appendNumber(message, static_cast<std::uint32_t>(canvas.height()));
    for (int c = 0; c < draw::Palette::kColours; ++c) {
        message += static_cast<char>(palette[c].red);
        message += static_cast<char>(palette[c].green);
        message += static_cast<char>(palette[c].blue);
    }
    message.append(canvas.pixels().begin(), canvas.pixels().end());
    send(message);
}

// Waits without a time limit. When the child ends, the socket reaches end of file, so the wait
// finishes and the caller gets Enter.
int WindowProcess::readKey() {
    if (socket_ < 0) return draw::key::enter;
    char message[kKeyMessage];
    if (!readExactly(socket_, message, sizeof message, -1) || message[0] != kKey) {
        lose();
        return draw::key::enter;
    }
    return static_cast<int>(numberAt(message + 1));
}

void WindowProcess::discardKeys() {
    if (socket_ < 0) return;
    int waiting = 0;
    if (::ioctl(socket_, FIONREAD, &waiting) == 0 && waiting >= static_cast<int>(kKeyMessage)) {
        // Only whole messages are dropped, so the next read starts on a kind byte: of 12 waiting
        // bytes 10 go, and the 2 left begin the next key. The child is then told to discard the
        // keys it still holds.
        std::string dropped(static_cast<std::size_t>(waiting) / kKeyMessage * kKeyMessage, '\0');
        if (!readExactly(socket_, dropped.data(), dropped.size(), 0)) return lose();
    }
    send(std::string(1, kDiscard));
}

} // namespace tolv::show
