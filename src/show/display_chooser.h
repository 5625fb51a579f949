#pragma once
// Picks the display of the graph screen. Without a choice: the SDL2 window where a
// display is set (DISPLAY or WAYLAND_DISPLAY) and SDL starts, else kitty graphics
// where the terminal answers that query, else sixel graphics where it reports them,
// else half blocks. TOLV_GRAPHICS=sdl|kitty|sixel|blocks puts that backend first; a
// backend that fails to open hands over to the next one, and an unknown value is
// passed over. When the chosen one (or the window a display was set for) failed or
// the value is unknown and another backend opened, a terminal display says so on its
// top row in the screen's language; when none opens the result carries every reason
// instead of a display. The window lives in a process of its own (window_process.h).
#include <memory>
#include <string>
#include <vector>

#include "show/display.h"

#include "os/result.h"

namespace tolv::show {

class DisplayChooser {
public:
    enum class Backend { sdl, kitty, sixel, blocks };

    // What the choice depends on, taken from the environment by fromEnvironment().
    struct Environment {
        std::string forced;                          // TOLV_GRAPHICS
        bool hasWindowSystem = false;                // DISPLAY or WAYLAND_DISPLAY set and not empty
        std::string sdlLibrary = "libSDL2-2.0.so.0"; // the SDL2 library a window loads
    };
    static Environment fromEnvironment();

    struct Plan {
        std::vector<Backend> attempts;
        std::string note; // naming an unknown TOLV_GRAPHICS value (UTF-8); empty otherwise
    };
    // The backends to try, in order.
    static Plan plan(const Environment& environment);

    // The notice, in the screen's language, for a backend asked for by
    // TOLV_GRAPHICS=`forced` that did not open.
    static std::string forcedNotice(const std::string& forced, Backend backend);
    // The first backend of the plan that opens; a terminal display shown instead of the
    // one asked for says why (the notice). Fails with the reasons of every attempt.
    static os::Result<std::unique_ptr<Display>> open(const Environment& environment);
    static os::Result<std::unique_ptr<Display>> open() { return open(fromEnvironment()); }

    static const char* name(Backend backend);
};

} // namespace tolv::show
