/*
 * Runs the screen's event loop and keeps the terminal in step with the views. getEvent hands out
 * events posted with putEvent first, then asks the backend, repainting before each wait. redraw
 * paints the view tree into the buffer, sends it and places the cursor; between suspend and resume
 * it does nothing. Once the backend reports the end of its input, that state stays.
 */
#include "tv/application.h"

#include "tv/desktop.h"
#include "tv/menu_bar.h"
#include "tv/status_line.h"

namespace tolv::tv {

Application::Application(Backend& backend)
    : Group(Rect(0, 0, kScreenWidth, kScreenHeight)), backend_(backend),
      scheme_(ColorScheme::standard()) {
    desktop_ = insert(std::make_unique<Desktop>(Rect(0, 1, kScreenWidth, kScreenHeight - 1)));
}

Application::~Application() = default;

void Application::setMenuBar(std::unique_ptr<MenuBar> bar) {
    if (menuBar_) remove(*menuBar_);
    menuBar_ = insert(std::move(bar));
}

void Application::setStatusLine(std::unique_ptr<StatusLine> line) {
    if (statusLine_) remove(*statusLine_);
    statusLine_ = insert(std::move(line));
}

Command Application::run() {
    desktop_->focus();
    return execute();
}

void Application::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what == EventType::Command && event.command == cmQuit) {
        if (valid(cmQuit)) endModal(cmQuit);
        event.clear();
    }
}

Command Application::execView(Group& dialog, DataRecord* data) {
    return desktop_->execView(dialog, data);
}

void Application::putEvent(const Event& event) {
    pending_.push_back(event);
}

void Application::getEvent(Event& event) {
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
        return;
    }
    // Posted events are still delivered after the input has ended; after them each call reports
    // the end again without asking the backend.
    if (exhausted_) {
        event = Event::exhausted();
        return;
    }
    redraw();
    while (!backend_.nextEvent(event, kIdleTimeoutMs)) {
        idle();
        // idle() may have posted an event; it is handed out at once instead of after another wait.
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return;
        }
        redraw();
    }
    if (event.what == EventType::Exhausted) exhausted_ = true;
    // showHelp may run a loop that comes back here; inHelp_ then lets a second F1 through as an
    // ordinary key instead of opening help again.
    if (event.isKey(kbF1) && !inHelp_) {
        event.clear();
        inHelp_ = true;
        showHelp(helpContextInFront());
        inHelp_ = false;
        return;
    }
    if (event.what == EventType::Resize) {
        // The backend has forgotten what the terminal shows; send everything again.
        redraw();
        event.clear();
    }
}

int Application::helpContextInFront() const {
    // Deeper views override outer ones and a 0 changes nothing: contexts 1, 0, 7, 0 from the
    // application inwards give 7.
    int context = helpContext();
    const View* v = this;
    while (auto* g = dynamic_cast<const Group*>(v)) {
        v = g->current();
        if (!v) break;
        if (v->helpContext() != 0) context = v->helpContext();
    }
    return context;
}

void Application::paint() {
    TextCanvas canvas(screen_, {0, 0}, screen_.extent());
    draw(canvas);
}

void Application::redraw() {
    if (suspended_) return;
    paint();
    backend_.write(screen_);
    // The cursor belongs to the deepest focused view that shows one.
    View* v = this;
    while (auto* g = dynamic_cast<Group*>(v)) {
        if (!g->current()) break;
        v = g->current();
    }
    if (v && v != this && v->getState(sfCursorVis) && v->focused())
        backend_.setCursor(v->makeGlobal(v->cursor()), true);
    else
        backend_.setCursor({0, 0}, false);
    backend_.flush();
}

void Application::suspend() {
    if (suspended_) return;
    backend_.suspend();
    suspended_ = true;
}

void Application::resume() {
    if (!suspended_) return;
    backend_.resume();
    // Cleared before redraw, which returns at once while suspended_ is set.
    suspended_ = false;
    redraw();
}

} // namespace tolv::tv
