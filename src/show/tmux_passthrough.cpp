/*
 * Asks tmux through a child process where the program's pane lies, and packs bytes so that tmux
 * hands them on to the outer terminal. pane() runs the query with askTmux and gives the printed
 * text to parsePane, which turns it into a TmuxPane. atCell adds that pane's offset to a cell,
 * puts cursor moves around a picture and sends the result through wrap. No state is kept between
 * calls.
 */
#include "show/tmux_passthrough.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolv::show {

namespace {

// What `tmux display -p FORMAT` prints for the program's pane; empty when it fails.
std::string askTmux(int timeoutMs) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const char* paneId = std::getenv("TMUX_PANE");
    const std::string format(TmuxPassthrough::kFormat);
    // argv holds bare pointers into format and the environment, so both must stay unchanged until
    // execvp. It is filled before the fork, which leaves the child only descriptor calls and the
    // exec.
    std::vector<const char*> argv{"tmux", "display-message", "-p"};
    if (paneId != nullptr && *paneId != '\0') {
        argv.push_back("-t");
        argv.push_back(paneId);
    }
    argv.push_back(format.c_str());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvp("tmux", const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return {};
    }
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    // An answer that reaches 4096 bytes leaves the loop with ended still false, so tmux is killed
    // and the text dropped, just as when time runs out.
    while (!ended && answer.size() < 4096) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ended = true;
        else
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // A tmux that hangs is ended; the one that answered is reaped.
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return answer;
}

// A whole number of the text, or nothing.
std::optional<int> number(const std::string& text) {
    // Six digits at most keep the value within 999999, so the int cannot overflow; a sign or any
    // other character gives nothing.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<TmuxPane> TmuxPassthrough::pane(int timeoutMs) {
    const char* tmux = std::getenv("TMUX");
    if (tmux == nullptr || *tmux == '\0') return std::nullopt;
    return parsePane(askTmux(timeoutMs));
}

std::optional<TmuxPane> TmuxPassthrough::parsePane(std::string_view answer) {
    std::istringstream in{std::string(answer)};
    std::string allowed, left, top, status, position, cellWidth, cellHeight;
    // The first five fields are required. For example "on 80 0 2 top 9 18" gives left 80, top 2
    // (two status lines) and a cell of 9 by 18.
    if (!(in >> allowed >> left >> top >> status >> position)) return std::nullopt;
    // A flag option reads 1 or on; tmux versions that know more values add "all".
    if (allowed != "1" && allowed != "on" && allowed != "all") return std::nullopt;
    const auto x = number(left), y = number(top);
    if (!x || !y) return std::nullopt;
    TmuxPane pane{*x, *y, {}};
    // The status lines above the window, where tmux keeps them at the top.
    if (position == "top") {
        // "on" stands for one line and a number for that many; "off" is not a number and adds
        // nothing.
        if (status == "on")
            pane.top += 1;
        else if (const auto lines = number(status))
            pane.top += *lines;
    }
    // The cell size comes last in the format, so when tmux prints nothing for it the place is
    // still read and cell keeps its default.
    if (in >> cellWidth >> cellHeight) {
        const auto w = number(cellWidth), h = number(cellHeight);
        if (w && h && *w > 0 && *h > 0) pane.cell = {*w, *h};
    }
    return pane;
}

std::string TmuxPassthrough::wrap(std::string_view bytes, std::size_t piece) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 64 + 16);
    while (!bytes.empty()) {
        // piece counts bytes before the doubling of ESC, so a string can come out longer than
        // piece. A piece of 0 is taken as 1, without which the loop would never shorten bytes.
        const std::string_view part = bytes.substr(0, std::max<std::size_t>(piece, 1));
        bytes.remove_prefix(part.size());
        out += "\x1bPtmux;";
        for (char c : part) {
            if (c == '\x1b') out += '\x1b';
            out += c;
        }
        out += "\x1b\\";
    }
    return out;
}

std::string TmuxPassthrough::atCell(const TmuxPane& pane, int row, int column,
                                    std::string_view picture) {
    // The pane's offset counts from 0 and row and column from 1, so the sum counts from 1 as the
    // cursor command needs: top 1, left 80, row 3, column 5 gives "4;85H". The literals are split
    // because "\x1b7" would be read as one hex escape.
    std::string bytes = "\x1b"
                        "7\x1b[" +
                        std::to_string(pane.top + row) + ";" + std::to_string(pane.left + column) +
                        "H";
    bytes += picture;
    bytes += "\x1b"
             "8";
    return wrap(bytes);
}

} // namespace tolv::show
