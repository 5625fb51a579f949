// The only file that talks to curses.
#include "tv/terminal_backend.h"

#include <ncurses.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "os/terminal_guard.h"
#include "text/catalogue.h"
#include "text/cp866.h"
#include "tv/color_pairs.h"
#include "tv/key_decoder.h"
#include "tv/terminal_error.h"
#include "tv/texts.h"

namespace tolv::tv {

using namespace text::literals;

namespace {

// Whether curses owns the terminal right now (not suspended, not ended).
volatile std::sig_atomic_t g_cursesActive = 0;
TerminalBackend::State* g_active = nullptr;

// Terminfo strings may carry padding ("$<5>"): only a real terminal's output
// routine waits for it; written straight from a signal handler it is left out.
std::string withoutPadding(const char* capability) {
    std::string out;
    if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return out;
    for (const char* p = capability; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string capability(const char* name) {
    return withoutPadding(tigetstr(const_cast<char*>(name)));
}

// EGA colour number -> curses colour number.
int elapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - since)
                                .count());
}

} // namespace

struct TerminalBackend::State {
    SCREEN* screen = nullptr;
    TerminalColors colors = TerminalColors::None;
    CellBuffer shown;     // what the terminal shows
    bool forceAll = true; // the next write sends every cell
    bool tooSmall = false;
    Point offset;
    Point cursor;
    bool cursorVisible = false;
    bool suspended = false;
    termios shellModes{}; // the terminal as the shell had it
    std::string leave;    // what gives the terminal back from a signal handler
    bool alternateScreen = false;
    // Double clicks are recognised here: curses reports presses and releases.
    std::chrono::steady_clock::time_point lastPress{};
    Point lastPressAt{-1, -1};

    void initColors() {
        if (!has_colors()) return;
        start_color();
        if (COLORS >= 16 && COLOR_PAIRS > 256) {
            colors = TerminalColors::Sixteen;
            for (int bg = 0; bg < 16; ++bg)
                for (int fg = 0; fg < 16; ++fg)
                    init_pair(pair16(fg, bg), kColorToTerminal[fg], kColorToTerminal[bg]);
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            // 8-colour terminals (xterm, linux, screen) have exactly 64 pairs with pair
            // 0 fixed: grey on black is made pair 0, the other 63 combinations 1 ... 63.
            colors = TerminalColors::Eight;
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < 8; ++fg)
                    if (pair8(fg, bg) != 0)
                        init_pair(pair8(fg, bg), kColorToTerminal[fg], kColorToTerminal[bg]);
        }
    }

    void attributes(uint8_t a, attr_t& attrs, short& pair) const {
        const ShownColor shown = shownColor(a, colors);
        attrs = A_NORMAL;
        if (shown.bold) attrs |= A_BOLD;
        if (shown.reverse) attrs |= A_REVERSE;
        pair = shown.pair;
    }

    void updateGeometry() {
        tooSmall = COLS < kScreenWidth || LINES < kScreenHeight;
        offset = {std::max((COLS - kScreenWidth) / 2, 0), std::max((LINES - kScreenHeight) / 2, 0)};
    }

    std::string sizeNow() const { return std::to_string(COLS) + " × " + std::to_string(LINES); }

    // The size needed and what the user can do: resize to go on, or leave.
    void showSizeMessage() {
        erase();
        const std::string lines[] = {std::string(texts::kTerminalTooSmall()) + sizeNow() + ".",
                                     std::string(texts::kTerminalTooSmallGoOn()),
                                     std::string(texts::kTerminalTooSmallLeave())};
        for (int row = 0; row < 3 && row < LINES; ++row) mvaddstr(row, 0, lines[row].c_str());
        refresh();
    }

    void putCell(int x, int y, Cell c) {
        char32_t u = c.ch == 0 ? U' ' : text::cp866ToUnicode(c.ch);
        wchar_t wc[2] = {static_cast<wchar_t>(u), 0};
        attr_t attrs;
        short pair;
        attributes(c.attr, attrs, pair);
        cchar_t cc;
        setcchar(&cc, wc, attrs, pair, nullptr);
        mvadd_wch(offset.y + y, offset.x + x, &cc);
    }
};

namespace {
// Ends curses' screen; a terminal without an alternate screen is cleared, so that
// the last desktop does not stay on it.
void restoreTerminal() {
    if (g_cursesActive) {
        g_cursesActive = 0;
        const bool clearIt = g_active && !g_active->alternateScreen;
        endwin();
        if (clearIt) putp(capability("clear").c_str());
        std::fflush(stdout);
        os::releaseTerminal();
    }
}

// What a fatal signal writes before it ends the program: leave any escape sequence
// cut short (CAN), then the modes curses set, and the alternate screen (or clear).
std::string leaveSequence(bool alternateScreen, bool mouse) {
    std::string leave = "\x18";
    leave += capability("sgr0");
    if (mouse) leave += "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
    leave += capability("rmkx");
    leave += capability("cnorm");
    leave += alternateScreen ? capability("rmcup") : capability("clear");
    return leave;
}

void guardCursesTerminal(TerminalBackend::State& s) {
    os::guardTerminal(STDOUT_FILENO, s.shellModes, s.leave);
}

std::terminate_handler g_previousTerminate = nullptr;

// An exception nobody catches ends the program without unwinding the stack, so no
// destructor gives the terminal back: the terminate handler does, before the usual
// report and abort.
[[noreturn]] void onTerminate() {
    restoreTerminal();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}
} // namespace

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {
    if (g_active)
        throw TerminalError(text::cp866ToUtf8("Терминал уже занят другим экраном программы."_tr));
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw TerminalError(text::cp866ToUtf8(
            "Программе нужен терминал: стандартный ввод и вывод не терминал."_tr));
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0)
        throw TerminalError(
            text::cp866ToUtf8("Терминал TERM="_tr) + std::string(term ? term : "") +
            text::cp866ToUtf8(" не умеет полноэкранный режим; нужен, например, xterm."_tr));
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
    // Numbers are always written and read with a decimal point, whatever the
    // user's language: the tables, the data file and the dialogs depend on it.
    std::setlocale(LC_NUMERIC, "C");

    // Our handlers first, so that curses does not install its own.
    os::installFatalSignalHandlers();
    ::tcgetattr(STDOUT_FILENO, &state_->shellModes);

    set_escdelay(25);
    state_->screen = newterm(nullptr, stdout, stdin);
    if (!state_->screen)
        throw TerminalError(text::cp866ToUtf8("Терминал TERM="_tr) + std::string(term) +
                            text::cp866ToUtf8(" не поддерживается."_tr));
    set_term(state_->screen);
    state_->alternateScreen = !capability("smcup").empty() && !capability("rmcup").empty();
    state_->leave = leaveSequence(state_->alternateScreen, !capability("kmous").empty());
    g_active = state_.get();
    g_cursesActive = 1;
    guardCursesTerminal(*state_);
    static bool atexitSet = false;
    if (!atexitSet) {
        std::atexit(restoreTerminal);
        g_previousTerminate = std::set_terminate(onTerminate);
        atexitSet = true;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    curs_set(0);
    state_->initColors();
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
    mouseinterval(0);
    state_->updateGeometry();
    erase();
    if (state_->tooSmall) state_->showSizeMessage();
}

TerminalBackend::~TerminalBackend() {
    restoreTerminal();
    if (state_->screen) delscreen(state_->screen);
    g_active = nullptr;
}

Point TerminalBackend::size() const {
    return {COLS, LINES};
}

void TerminalBackend::write(const CellBuffer& screen) {
    State& s = *state_;
    if (s.suspended) return;
    if (s.tooSmall) {
        s.shown = screen;
        return;
    }
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            Cell c = screen.at(x, y);
            if (s.forceAll || !(c == s.shown.at(x, y))) s.putCell(x, y, c);
        }
    s.shown = screen;
    s.forceAll = false;
}

void TerminalBackend::setCursor(Point where, bool visible) {
    state_->cursor = where;
    state_->cursorVisible = visible;
}

void TerminalBackend::flush() {
    State& s = *state_;
    if (s.suspended || s.tooSmall) return;
    if (s.cursorVisible) {
        move(s.offset.y + s.cursor.y, s.offset.x + s.cursor.x);
        curs_set(1);
    } else {
        curs_set(0);
        move(s.offset.y + kScreenHeight - 1, s.offset.x + kScreenWidth - 1);
    }
    refresh();
}

namespace {

std::optional<TermKey> namedCursesKey(wint_t k) {
    switch (k) {
    case KEY_UP:
        return TermKey::Up;
    case KEY_DOWN:
        return TermKey::Down;
    case KEY_LEFT:
        return TermKey::Left;
    case KEY_RIGHT:
        return TermKey::Right;
    case KEY_HOME:
        return TermKey::Home;
    case KEY_END:
        return TermKey::End;
    case KEY_PPAGE:
        return TermKey::PageUp;
    case KEY_NPAGE:
        return TermKey::PageDown;
    case KEY_IC:
        return TermKey::Insert;
    case KEY_DC:
        return TermKey::Delete;
    case KEY_BACKSPACE:
        return TermKey::Backspace;
    case KEY_ENTER:
        return TermKey::Enter;
    case KEY_BTAB:
        return TermKey::BackTab;
    default:
        break;
    }
    if (k >= static_cast<wint_t>(KEY_F(1)) && k <= static_cast<wint_t>(KEY_F(12)))
        return static_cast<TermKey>(static_cast<int>(TermKey::F1) + static_cast<int>(k - KEY_F(1)));
    return std::nullopt;
}

// One read with a timeout in milliseconds; false when nothing came.
bool readInput(int timeoutMs, wint_t& ch, bool& isKey) {
    timeout(timeoutMs);
    int r = get_wch(&ch);
    if (r == ERR) return false;
    isKey = r == KEY_CODE_YES;
    return true;
}

// Whether the terminal's input has ended: hung up, or readable with nothing to read
// (end of file). Curses reports both as "no key", as it does a timeout.
bool inputEnded() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    int pending = 0;
    return (p.revents & POLLIN) && ::ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending == 0;
}

// Terminals whose Meta key sets the eighth bit send Alt+x as the character 80h + 'x'
// (in UTF-8, U+00F8). Such a character that code page 866 does not have is read as
// Esc followed by the ASCII one, the other form Alt takes.
bool metaWithEighthBit(wint_t ch) {
    return ch >= 0xA1 && ch <= 0xFE && text::unicodeToCp866(static_cast<char32_t>(ch), 0) == 0;
}

} // namespace

bool TerminalBackend::nextEvent(Event& event, int timeoutMs) {
    State& s = *state_;
    auto start = std::chrono::steady_clock::now();
    // Short slices, so that the timeout is kept however the reads come.
    constexpr int kSliceMs = 30;
    // A zero timeout still reads once: the waits that poll between their steps take
    // their keys that way (a lone Esc comes after the usual Esc delay).
    bool readOnce = false;
    for (;;) {
        int left = timeoutMs < 0 ? kSliceMs : std::min(kSliceMs, timeoutMs - elapsedMs(start));
        if (timeoutMs >= 0 && left <= 0) {
            if (readOnce) return false;
            left = 0;
        }
        readOnce = true;
        wint_t ch;
        bool isKey = false;
        if (!readInput(left, ch, isKey)) {
            // Nobody can type any more: the program ends as on a hang-up.
            if (inputEnded()) os::endAsOnSignal(SIGHUP);
            continue;
        }

        if (isKey && ch == KEY_RESIZE) {
            s.updateGeometry();
            erase();
            s.forceAll = true;
            if (s.tooSmall) s.showSizeMessage();
            event = Event{};
            event.what = EventType::Resize;
            return true;
        }
        if (isKey && ch == KEY_MOUSE) {
            MEVENT me;
            if (getmouse(&me) != OK || s.tooSmall) continue;
            Point p{me.x - s.offset.x, me.y - s.offset.y};
            if (p.x < 0 || p.y < 0 || p.x >= kScreenWidth || p.y >= kScreenHeight) continue;
            if (me.bstate & BUTTON4_PRESSED) {
                event = Event::wheel(p, -1);
            } else if (me.bstate & BUTTON5_PRESSED) {
                event = Event::wheel(p, 1);
            } else if (me.bstate & BUTTON1_PRESSED) {
                bool dbl = p == s.lastPressAt && elapsedMs(s.lastPress) < 400;
                s.lastPress = std::chrono::steady_clock::now();
                s.lastPressAt = dbl ? Point{-1, -1} : p;
                event = Event::mouseDown(p, dbl);
            } else if (me.bstate & BUTTON1_RELEASED) {
                event = Event::mouseUp(p);
            } else {
                continue;
            }
            return true;
        }
        std::vector<TermInput> keystroke;
        if (isKey) {
            auto named = namedCursesKey(ch);
            if (!named) continue;
            keystroke.push_back({*named, 0});
        } else if (metaWithEighthBit(ch)) {
            keystroke.push_back({TermKey::Char, 0x1B});
            keystroke.push_back({TermKey::Char, static_cast<char32_t>(ch - 0x80)});
        } else {
            keystroke.push_back({TermKey::Char, static_cast<char32_t>(ch)});
            if (ch == 0x1B) {
                // Esc followed at once by another key is that key with Alt.
                wint_t next;
                bool nextIsKey = false;
                if (readInput(10, next, nextIsKey)) {
                    if (nextIsKey) {
                        if (auto named = namedCursesKey(next)) keystroke.push_back({*named, 0});
                    } else {
                        keystroke.push_back({TermKey::Char, static_cast<char32_t>(next)});
                    }
                }
            }
        }
        if (s.tooSmall) {
            // Nothing to type into while the screen cannot be seen; Esc and Ctrl+C
            // leave the program (a resize goes on).
            const bool leave = !isKey && keystroke.size() == 1 && (ch == 0x1B || ch == 0x03);
            if (leave)
                throw TerminalError(std::string(texts::kLeftTooSmallTerminal()) + s.sizeNow() +
                                    ".");
            continue;
        }
        auto key = KeyDecoder::decode(keystroke);
        if (!key) continue;
        event = Event::keyDown(key->code, key->ch);
        return true;
    }
}

void TerminalBackend::suspend() {
    State& s = *state_;
    if (s.suspended) return;
    restoreTerminal();
    s.suspended = true;
}

void TerminalBackend::resume() {
    State& s = *state_;
    if (!s.suspended) return;
    s.suspended = false;
    g_cursesActive = 1;
    guardCursesTerminal(s);
    reset_prog_mode();
    refresh();
    s.updateGeometry();
    clearok(curscr, TRUE);
    erase();
    s.forceAll = true;
    if (s.tooSmall) s.showSizeMessage();
}

void TerminalBackend::beep() {
    if (!state_->suspended) ::beep();
}

} // namespace tolv::tv
