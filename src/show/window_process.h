#pragma once
// The SDL2 window of the graph screen, kept in a child process of its own. The window
// system's client libraries cannot be bounded from inside: a server that is stopped
// or a socket that stays silent blocks them in a poll without a timeout, and a server
// that goes away makes Xlib end the whole process. In a child, both only cost the
// child: the program waits a bounded time for the window to open (and hands over to
// the terminal displays with the reason when it does not), and a window whose
// process ends reads as closed, so the graph screen is left and the program goes on.
//
// The child is forked before the window system is touched, while the program has no
// other thread; it gives up the terminal (standard descriptors on /dev/null, default
// signal actions) and ends with _exit, so nothing of the program's own clean-up runs
// twice. Canvas pictures go to it over a socket pair, key codes come back.
#include <memory>
#include <string>

#include <sys/types.h>

#include "os/result.h"
#include "show/display.h"

namespace tolv::show {

class WindowProcess : public Display {
public:
    // How long the window system may take to answer, and then the window to open.
    static constexpr int kOpenTimeoutMs = 5000;
    static constexpr int kWindowTimeoutMs = 30000;

    // Opens the window in a child with SDL loaded from `libraryName`; a failure with
    // the child's reason, or with the time waited when the window system did not answer.
    static os::Result<std::unique_ptr<WindowProcess>> open(const std::string& libraryName,
                                                           int timeoutMs = kOpenTimeoutMs);
    ~WindowProcess() override;

    std::string name() const override { return "sdl"; }
    void show(const draw::Canvas& canvas, const draw::Palette& palette) override;
    // Enter once the window's process has ended (window closed, connection lost).
    int readKey() override;
    void discardKeys() override;

    // Whether the window's process has gone (the window is closed for good).
    bool lost() const { return socket_ < 0; }

private:
    WindowProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {}
    void lose();
    bool send(const std::string& bytes);

    pid_t pid_ = -1;
    int socket_ = -1;
};

} // namespace tolv::show
