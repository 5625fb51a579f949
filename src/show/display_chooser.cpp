/*
 * Turns the environment into an ordered list of backends and opens them one after another until
 * one succeeds. The plan is made without opening anything; opening then walks it, gathering the
 * error of each failed attempt. Two texts travel along: a notice for a terminal that opens in
 * place of the wanted backend, and the full list of reasons, returned when nothing opens.
 */
#include "show/display_chooser.h"

#include <algorithm>
#include <cstdlib>

#include "show/terminal_display.h"
#include "show/window_process.h"
#include "text/catalogue.h"

namespace tolv::show {

namespace {

using namespace text::literals;

// A variable that is set but empty counts as unset, so DISPLAY= does not bring in the window.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

const char* DisplayChooser::name(Backend backend) {
    switch (backend) {
    case Backend::sdl:
        return "sdl";
    case Backend::kitty:
        return "kitty";
    case Backend::sixel:
        return "sixel";
    case Backend::blocks:
        return "blocks";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

DisplayChooser::Environment DisplayChooser::fromEnvironment() {
    Environment environment;
    // An empty value leaves `forced` empty, which plan() reads as no choice made.
    if (const char* forced = std::getenv("TOLV_GRAPHICS")) environment.forced = forced;
    environment.hasWindowSystem = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    return environment;
}

DisplayChooser::Plan DisplayChooser::plan(const Environment& environment) {
    Plan result;
    std::vector<Backend> automatic;
    // Without a window system the window is left out of the automatic order, but asking for sdl by
    // name still puts it first.
    if (environment.hasWindowSystem) automatic.push_back(Backend::sdl);
    automatic.push_back(Backend::kitty);
    automatic.push_back(Backend::sixel);
    automatic.push_back(Backend::blocks);

    const std::string& forced = environment.forced;
    if (forced.empty()) {
        result.attempts = automatic;
        return result;
    }
    // The named backend moves to the front and the others keep their order: kitty with a window
    // system set gives kitty, sdl, sixel, blocks. The comparison is exact, so "SDL" counts as
    // unknown.
    for (Backend b : {Backend::sdl, Backend::kitty, Backend::sixel, Backend::blocks}) {
        if (forced != name(b)) continue;
        result.attempts.push_back(b);
        for (Backend a : automatic)
            if (a != b) result.attempts.push_back(a);
        return result;
    }
    // An unknown value changes only the note; the attempts are those of the automatic choice. A
    // note that is not empty is also how open() tells this case from a known name.
    result.note = "TOLV_GRAPHICS=" + forced +
                  std::string(": такого вывода графики нет (есть sdl, kitty, sixel, blocks); "_tr) +
                  std::string("выбран первый подходящий"_tr);
    result.attempts = automatic;
    return result;
}

std::string DisplayChooser::forcedNotice(const std::string& forced, Backend backend) {
    // The texts the user reads on the screen, in the screen's language (UTF-8).
    std::string_view why = ": терминал не открылся"_tr;
    switch (backend) {
    case Backend::sdl:
        why = ": окно SDL не открылось"_tr;
        break;
    case Backend::kitty:
        why = ": терминал не отвечает на запрос графики kitty"_tr;
        break;
    case Backend::sixel:
        why = ": терминал не сообщает о графике sixel"_tr;
        break;
    // Half blocks have no query of their own to fail, so the general text about the terminal
    // stays.
    case Backend::blocks:
        break;
    }
    return "TOLV_GRAPHICS=" + forced + std::string(why);
}

os::Result<std::unique_ptr<Display>> DisplayChooser::open(const Environment& environment) {
    const Plan chosen = plan(environment);
    std::unique_ptr<Display> display;
    // Why the backend asked for is not used (UTF-8): an unknown value is named on the
    // screen that is shown instead.
    std::string notice = chosen.note;
    std::string reasons = chosen.note;
    for (std::size_t i = 0; i < chosen.attempts.size(); ++i) {
        const Backend backend = chosen.attempts[i];
        std::string error;
        std::unique_ptr<TerminalDisplay> terminal;
        // Leaves its outcome in the `terminal` and `error` of the current attempt: exactly one of
        // the two paths is taken.
        auto openTerminal = [&](TerminalDisplay::Kind kind) {
            auto opened = TerminalDisplay::open(kind);
            if (opened)
                terminal = *std::move(opened);
            else
                error = opened.why();
        };
        switch (backend) {
        case Backend::sdl:
            if (auto sdl = WindowProcess::open(environment.sdlLibrary))
                display = *std::move(sdl);
            else
                error = sdl.why();
            break;
        case Backend::kitty:
            openTerminal(TerminalDisplay::Kind::kitty);
            break;
        case Backend::sixel:
            openTerminal(TerminalDisplay::Kind::sixel);
            break;
        case Backend::blocks:
            openTerminal(TerminalDisplay::Kind::blocks);
            break;
        }
        // The notice has to be set while the pointer still has the terminal type, before it moves
        // into `display`. A window that opens gets no notice.
        if (terminal) {
            if (!notice.empty()) terminal->setNotice(notice);
            display = std::move(terminal);
        }
        if (display) return display;
        // The backend asked for by name, or the window a display was set for, did not
        // open: the one shown says why.
        if (i == 0 && !environment.forced.empty() && chosen.note.empty())
            notice = forcedNotice(environment.forced, backend);
        else if (i == 0 && backend == Backend::sdl)
            notice = "sdl: " + error;
        // Every failed attempt is added, after the note if there is one, so the final failure
        // reads as one list parted by semicolons.
        if (!reasons.empty()) reasons += "; ";
        reasons += std::string(name(backend)) + ": " + error;
    }
    return os::failure(std::string("не открылся ни один вывод графики ("_tr) + reasons + ")");
}

} // namespace tolv::show
