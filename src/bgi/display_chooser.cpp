/*
 * Turns the environment into an ordered list of backends and opens them one by one until one
 * yields a display. fromEnvironment() reads the variables, plan() decides the order without
 * opening anything, and open() walks that order. A failed attempt only adds its reason to a text,
 * which becomes the error when the list runs out.
 */
#include "bgi/display_chooser.h"

#include <algorithm>
#include <cstdlib>

#include "bgi/sdl_display.h"
#include "bgi/terminal_display.h"

namespace tolv::bgi {

namespace {

// An empty variable counts as unset, so DISPLAY="" does not announce a window system.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

const char* DisplayChooser::name(Backend backend) {
    switch (backend) {
    case Backend::sdl:
        return "sdl";
    case Backend::sixel:
        return "sixel";
    case Backend::blocks:
        return "blocks";
    }
    return "?";
}

DisplayChooser::Environment DisplayChooser::fromEnvironment() {
    Environment environment;
    // getenv() gives null for an unset variable, which a std::string must not be built from;
    // forced then stays empty, as it does for an empty value.
    if (const char* forced = std::getenv("TOLV_GRAPHICS")) environment.forced = forced;
    environment.hasWindowSystem = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    return environment;
}

DisplayChooser::Plan DisplayChooser::plan(const Environment& environment) {
    Plan result;
    std::vector<Attempt> automatic;
    if (environment.hasWindowSystem) automatic.push_back({Backend::sdl, false});
    automatic.push_back({Backend::sixel, true});
    // Added under no condition, so a plan has at least sixel and blocks to try.
    automatic.push_back({Backend::blocks, false});

    const std::string& forced = environment.forced;
    if (forced.empty()) {
        result.attempts = automatic;
        return result;
    }
    // The forced backend moves to the front and the others keep their order: "blocks" with a
    // window system gives blocks, sdl, sixel. A forced sdl is tried even without a window system.
    for (Backend b : {Backend::sdl, Backend::sixel, Backend::blocks}) {
        if (forced != name(b)) continue;
        result.attempts.push_back({b, false});
        for (const Attempt& a : automatic)
            if (a.backend != b) result.attempts.push_back(a);
        return result;
    }
    result.note =
        "TOLV_GRAPHICS=" + forced + " is not one of sdl, sixel, blocks; choosing by itself";
    result.attempts = automatic;
    return result;
}

DisplayChooser::Result DisplayChooser::open(const Environment& environment) {
    const Plan chosen = plan(environment);
    Result result;
    std::string reasons = chosen.note;
    for (const Attempt& attempt : chosen.attempts) {
        std::string error;
        switch (attempt.backend) {
        case Backend::sdl:
            result.display = SdlDisplay::open(error);
            break;
        case Backend::sixel:
            result.display =
                TerminalDisplay::open(TerminalDisplay::Kind::sixel, attempt.checkSixel, error);
            break;
        case Backend::blocks:
            result.display = TerminalDisplay::open(TerminalDisplay::Kind::blocks, false, error);
            break;
        }
        if (result.display) return result;
        // The separator goes in only after earlier text, giving "sdl: reason; sixel: reason".
        if (!reasons.empty()) reasons += "; ";
        reasons += std::string(name(attempt.backend)) + ": " + error;
    }
    result.error = "no graphics display could be opened (" + reasons + ")";
    return result;
}

} // namespace tolv::bgi
