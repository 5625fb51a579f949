#pragma once
// A window of a run shown in front of the desktop and of every dialog on it: it is
// inserted into the application's own group, not into the desktop. The run owns it;
// the window leaves the screen when it is hidden and when this object goes, on every
// way out of the run.
#include <memory>

#include "tv/application.h"
#include "tv/window.h"

namespace tolv::app {

class FrontWindow {
public:
    explicit FrontWindow(tv::Application& app) : app_(app) {}
    ~FrontWindow() { destroy(); }
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;

    // Takes a window (not yet shown). A window made here is non-selectable and has no
    // close box, so it never becomes the active window and cannot be closed by hand.
    void adopt(std::unique_ptr<tv::Window> window);
    bool exists() const { return window_ != nullptr; }
    bool shown() const { return shown_; }
    tv::Window* window() const { return window_.get(); }

    // Showing a shown window or hiding a hidden one does nothing.
    void show();
    void hide();
    // Takes the window out and puts it in again at the end, so it is drawn in front
    // (and centred again when it centres itself); a hidden window stays hidden.
    void reinsert();
    void destroy();

    // A plain framed window with no title and no number, made non-selectable and
    // without close box, at screen bounds.
    static std::unique_ptr<tv::Window> plainWindow(const tv::Rect& bounds);

private:
    tv::Application& app_;
    std::unique_ptr<tv::Window> window_;
    bool shown_ = false;
};

} // namespace tolv::app
