#pragma once
// What the windowing layer needs from a screen: the terminal backend talks to a real
// terminal, the headless backend plays a script for tests.
#include "tv/cell_buffer.h"
#include "tv/event.h"

namespace tolv::tv {

class Backend {
public:
    virtual ~Backend() = default;

    // Size of the device in cells (the logical screen is always 80 × 25).
    virtual Point size() const = 0;
    // Takes the new screen contents; only cells that changed need to be sent.
    virtual void write(const CellBuffer& screen) = 0;
    // Cursor in logical screen cells; hidden when `visible` is false.
    virtual void setCursor(Point where, bool visible) = 0;
    // Makes everything written so far appear.
    virtual void flush() = 0;
    // Waits up to `timeoutMs` (negative: for ever) for the next event; false on timeout.
    virtual bool nextEvent(Event& event, int timeoutMs) = 0;
    // Hands the device back (normal terminal) until resume(); resume() forgets what the
    // device shows, so the next write sends every cell.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void beep() = 0;
};

} // namespace tolv::tv
