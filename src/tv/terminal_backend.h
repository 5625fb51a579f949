#pragma once
// The backend for a real terminal (ncursesw). The 80 × 25 screen is drawn centred in a
// larger terminal; a smaller one shows what size is needed until it is resized.
// Characters go out as Unicode, colours as the 16 EGA colours (or the 8 the terminal
// has, with bold for bright ones); only changed cells are sent. Keys come in as the
// classic PC codes (see KeyDecoder), the mouse where the terminal reports it.
//
// The terminal is restored (alternate screen left, modes reset) when the backend is
// destroyed, also by an exception unwinding, at exit(), and on every signal that ends
// the program (os/terminal_guard.h), after which the signal takes its usual course.
// A terminal that hangs up or reads end-of-file ends the program as SIGHUP would. In a
// terminal too small for the screen, Esc and Ctrl+C leave the program (TerminalError
// from nextEvent). Meta keys come as Esc first or with the eighth bit set. Only one
// instance may exist.
#include <memory>

#include "tv/backend.h"

namespace tolv::tv {

class TerminalBackend : public Backend {
public:
    // Throws TerminalError when standard input/output is not a usable terminal.
    TerminalBackend();
    ~TerminalBackend() override;

    Point size() const override;
    void write(const CellBuffer& screen) override;
    void setCursor(Point where, bool visible) override;
    void flush() override;
    bool nextEvent(Event& event, int timeoutMs) override;
    void suspend() override;
    void resume() override;
    void beep() override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace tolv::tv
