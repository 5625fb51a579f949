/*
 * Holds one window at a time and records in shown_ whether it is in the application's group.
 * Replacing or destroying the window goes through hide, so it leaves the group before it is freed.
 */
#include "app/widgets/front_window.h"

namespace tolv::app {

void FrontWindow::adopt(std::unique_ptr<tv::Window> window) {
    destroy();
    window_ = std::move(window);
}

void FrontWindow::show() {
    if (!window_ || shown_) return;
    app_.insertView(*window_);
    shown_ = true;
}

void FrontWindow::hide() {
    if (!window_ || !shown_) return;
    app_.remove(*window_);
    shown_ = false;
}

// hide clears shown_, without which show would return at once.
void FrontWindow::reinsert() {
    if (!shown_) return;
    hide();
    show();
}

// The group must let go of the window before reset frees it, or it would keep a dangling pointer.
void FrontWindow::destroy() {
    hide();
    window_.reset();
}

std::unique_ptr<tv::Window> FrontWindow::plainWindow(const tv::Rect& bounds) {
    auto w = std::make_unique<tv::Window>(bounds, "", 0);
    w->setOptions(tv::View::ofSelectable | tv::View::ofTopSelect, false);
    w->setFlags(0);
    return w;
}

} // namespace tolv::app
