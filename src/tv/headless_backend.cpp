/*
 * Plays queued events and checks in order and records what the screen, cursor and suspend calls
 * did. Both kinds of step share one queue, so a check runs only when the steps before it have been
 * taken.
 */
#include "tv/headless_backend.h"

namespace tolv::tv {

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::push(const Event& event) {
    script_.push_back({event, nullptr});
}

void HeadlessBackend::type(std::string_view cp866) {
    for (char c : cp866) push(Event::character(static_cast<uint8_t>(c)));
}

void HeadlessBackend::click(Point where, bool doubleClick) {
    push(Event::mouseDown(where, doubleClick));
    push(Event::mouseUp(where));
}

void HeadlessBackend::then(std::function<void()> check) {
    script_.push_back({Event{}, std::move(check)});
}

void HeadlessBackend::write(const CellBuffer& screen) {
    screen_ = screen;
    ++writes_;
}

void HeadlessBackend::setCursor(Point where, bool visible) {
    cursor_ = where;
    cursorVisible_ = visible;
}

bool HeadlessBackend::nextEvent(Event& event, int) {
    while (!script_.empty()) {
        Step step = std::move(script_.front());
        // The step leaves the queue before its check runs, so a check may push further steps; they
        // go to the end.
        script_.pop_front();
        if (step.check) {
            step.check();
            continue;
        }
        event = step.event;
        return true;
    }
    event = Event::exhausted();
    return true;
}

void HeadlessBackend::suspend() {
    suspended_ = true;
    ++suspends_;
}

void HeadlessBackend::resume() {
    suspended_ = false;
    ++resumes_;
    // Drops the old picture, so the contents seen after a resume come from a new write().
    screen_ = CellBuffer();
}

} // namespace tolv::tv
