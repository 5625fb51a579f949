#pragma once
// The application object: the whole 80 × 25 screen with the menu bar on row 0, the
// desktop on rows 1 … 23 and the status line on row 24. It owns the event queue and
// the screen buffer, runs the event loop until an accepted cmQuit, executes dialogs
// modally on the desktop, and can hand the terminal over (suspend) and take it back
// with a full redraw (resume).
//
//     tolv::tv::TerminalBackend terminal;         // or HeadlessBackend in tests
//     MyApp app(terminal);                        // derived from Application
//     app.run();
//
// Windows inserted straight into the application (insert / insertView) stay in front
// of the desktop and of every dialog on it: the run header and wait windows.
#include <deque>
#include <memory>

#include "tv/backend.h"
#include "tv/cell_buffer.h"
#include "tv/color_scheme.h"
#include "tv/group.h"

namespace tolv::tv {

class Desktop;
class MenuBar;
class StatusLine;

class Application : public Group {
public:
    explicit Application(Backend& backend);
    ~Application() override;

    Desktop* desktop() const { return desktop_; }
    MenuBar* menuBar() const { return menuBar_; }
    StatusLine* statusLine() const { return statusLine_; }
    void setMenuBar(std::unique_ptr<MenuBar> bar);
    void setStatusLine(std::unique_ptr<StatusLine> line);

    // The event loop: runs until cmQuit is accepted (or the input is exhausted).
    Command run();
    // cmQuit ends the loop when valid(cmQuit) agrees.
    void handleEvent(Event& event) override;
    // Called whenever no event is waiting.
    virtual void idle() {}
    // F1, wherever it is pressed: shows the help of `context`, the help context of the
    // innermost view in front that has one (0 when none has). The key goes no further.
    virtual void showHelp(int /*context*/) {}
    // The help context of the views in front now.
    int helpContextInFront() const;

    // Executes a dialog modally on the desktop (positions in desktop coordinates).
    Command execView(Group& dialog, DataRecord* data = nullptr);

    void getEvent(Event& event);
    void putEvent(const Event& event);

    // Leaves the screen to someone else (the graph screen) and takes it back.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

    // Paints every view into the screen buffer and sends it to the backend.
    void redraw();
    // Paints into the buffer only (no backend): what the benchmark measures.
    void paint();
    const CellBuffer& screen() const { return screen_; }

    const ColorScheme& colorScheme() const { return scheme_; }
    void setColorScheme(const ColorScheme& scheme) { scheme_ = scheme; }
    Backend& backend() { return backend_; }
    bool inputExhausted() const { return exhausted_; }
    void beep() { backend_.beep(); }

    // How long getEvent waits before it calls idle().
    static constexpr int kIdleTimeoutMs = 100;

protected:
    Command exhaustedCommand() const override { return cmQuit; }

private:
    Backend& backend_;
    CellBuffer screen_;
    ColorScheme scheme_;
    std::deque<Event> pending_;
    Desktop* desktop_ = nullptr;
    MenuBar* menuBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    bool exhausted_ = false;
    bool suspended_ = false;
    bool inHelp_ = false;
};

} // namespace tolv::tv
