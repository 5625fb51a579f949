#pragma once
// The controlling terminal while a terminal backend shows the graph screen: raw input,
// the alternate screen, a hidden cursor. Everything is put back by close(), by the
// destructor, and on every fatal signal (through the terminal guard; the signal then
// takes its usual course). One terminal may be taken over at a time.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "os/result.h"
#include "show/terminal_answers.h"

namespace tolv::show {

class Terminal {
public:
    struct Size {
        int columns = 80;
        int rows = 24;
        int pixelWidth = 0; // 0 when the terminal does not say
        int pixelHeight = 0;
        bool operator==(const Size&) const = default;
    };

    // Takes over the terminal on /dev/tty; a failure with the reason when there is
    // none (or another Terminal holds it).
    static os::Result<Terminal> open();

    Terminal(Terminal&& other) noexcept;
    Terminal& operator=(Terminal&&) = delete;
    Terminal(const Terminal&) = delete;
    ~Terminal();

    void close();
    bool write(std::string_view bytes);
    // Bytes that arrive within `timeoutMs` (negative: wait as long as it takes);
    // empty on timeout. `closed` turns true when the input has ended.
    std::string read(int timeoutMs, bool& closed);
    Size size() const;

    // Sends the primary device attributes query and returns the parameters of the
    // answer, or nothing when no answer came within `timeoutMs`. Bytes that are not
    // part of the answer (keys typed meanwhile) are kept for `read`.
    std::optional<std::vector<int>> primaryDeviceAttributes(int timeoutMs);

    // Sends the graphics queries `queries` (terminal_answers.h; as they stand or
    // wrapped for the terminal outside tmux) and collects the answers until the device
    // attributes answer closes them or `timeoutMs` has passed. Bytes that are no
    // answer (keys typed meanwhile) are kept for `read`.
    TerminalAnswers askGraphics(int timeoutMs, std::string_view queries = terminalQueries());

    // The parameters of an answer "ESC [ ? 62 ; 4 ; 22 c" inside `bytes`, and the
    // bytes around it; nothing when `bytes` holds no complete answer.
    struct Answer {
        std::vector<int> parameters;
        std::string rest;
    };
    static std::optional<Answer> parseDeviceAttributes(std::string_view bytes);

private:
    explicit Terminal(int fd, const termios& saved) : fd_(fd), saved_(saved) {}
    // Reads until `answered` finds the answer in the bytes so far, the time is up or
    // the input ends; the bytes read.
    std::string readAnswer(int timeoutMs, const std::function<bool(const std::string&)>& answered);

    int fd_ = -1;
    termios saved_{};
    std::string unread_;
};

} // namespace tolv::show
