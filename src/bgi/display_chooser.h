#pragma once
// Picks the display of the graph screen. Without a choice: the SDL2 window where a
// display is set (DISPLAY or WAYLAND_DISPLAY) and SDL starts, else sixel graphics
// where the terminal reports them, else half blocks. TOLV_GRAPHICS=sdl|sixel|blocks
// puts that backend first (sixel then without asking the terminal); a backend that
// fails to open hands over to the next one, and when none opens the result carries
// every reason instead of a display.
#include <memory>
#include <string>
#include <vector>

#include "bgi/display.h"

namespace tolv::bgi {

class DisplayChooser {
public:
    enum class Backend { sdl, sixel, blocks };

    // What the choice depends on, taken from the environment by fromEnvironment().
    struct Environment {
        std::string forced;           // TOLV_GRAPHICS
        bool hasWindowSystem = false; // DISPLAY or WAYLAND_DISPLAY set and not empty
    };
    static Environment fromEnvironment();

    struct Attempt {
        Backend backend;
        bool checkSixel; // ask the terminal before using sixel
    };
    struct Plan {
        std::vector<Attempt> attempts;
        std::string note; // about an unknown TOLV_GRAPHICS value; empty otherwise
    };
    // The backends to try, in order.
    static Plan plan(const Environment& environment);

    struct Result {
        std::unique_ptr<Display> display; // nullptr when none opened
        std::string error;                // the reasons of every failed attempt
    };
    static Result open(const Environment& environment);
    static Result open() { return open(fromEnvironment()); }

    static const char* name(Backend backend);
};

} // namespace tolv::bgi
