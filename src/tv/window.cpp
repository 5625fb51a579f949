/*
 * Draws the frame and closes the window on request. A click on the close box only queues cmClose
 * with this window as its info; when that command comes back through handleEvent, close() ends a
 * modal window with cmCancel and hides any other. Hiding leaves the object alive, so it can be
 * shown again.
 */
#include "tv/window.h"

namespace tolv::tv {

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), title_(std::move(title)), number_(number) {
    setOptions(ofSelectable | ofTopSelect, true);
    setState(sfShadow, true);
}

bool Window::active() const {
    // isCurrent() is needed too, because focused() is also true for a window without an owner.
    return getState(sfModal) || (isCurrent() && focused());
}

void Window::drawBackground(TextCanvas& c) {
    const bool on = active();
    const uint8_t frame = attr(on ? ColorRole::FrameActive : ColorRole::FramePassive);
    c.fill(extent(), ' ', attr(ColorRole::StaticText));
    const int w = width(), h = height();
    // Box drawing: double lines for the active window, single otherwise.
    const uint8_t tl = on ? 0xC9 : 0xDA, tr = on ? 0xBB : 0xBF, bl = on ? 0xC8 : 0xC0,
                  br = on ? 0xBC : 0xD9, hz = on ? 0xCD : 0xC4, vt = on ? 0xBA : 0xB3;
    for (int x = 1; x < w - 1; ++x) {
        c.put(x, 0, hz, frame);
        c.put(x, h - 1, hz, frame);
    }
    for (int y = 1; y < h - 1; ++y) {
        c.put(0, y, vt, frame);
        c.put(w - 1, y, vt, frame);
    }
    c.put(0, 0, tl, frame);
    c.put(w - 1, 0, tr, frame);
    c.put(0, h - 1, bl, frame);
    c.put(w - 1, h - 1, br, frame);
    if (!title_.empty()) {
        // Keeps room for the close box and the number: at width 40 a long title is cut to 30
        // characters and fills columns 4 to 35 with its two spaces. The number goes to column 36,
        // and the box, drawn later, replaces the space in column 4. In a narrow window max() keeps
        // a negative room from becoming a huge size_t.
        int room = w - 10;
        std::string t = " " + title_.substr(0, static_cast<size_t>(std::max(room, 0))) + " ";
        int x = (w - static_cast<int>(t.size())) / 2;
        c.text(x, 0, t, frame);
    }
    // There is one cell for the number, so only 1 to 9 are shown.
    if (number_ > 0 && number_ < 10) c.put(w - 4, 0, static_cast<uint8_t>('0' + number_), frame);
    if (on && (flags_ & wfClose)) {
        c.put(2, 0, '[', frame);
        c.put(3, 0, 0xFE, attr(ColorRole::FrameIcon));
        c.put(4, 0, ']', frame);
    }
}

void Window::handleEvent(Event& event) {
    if (event.what == EventType::MouseDown && (flags_ & wfClose) && active() &&
        makeLocal(event.mouse.where) == Point{3, 0}) {
        putEvent(Event::commandEvent(cmClose, this));
        event.clear();
        return;
    }
    // The children come first and may consume cmClose themselves.
    Group::handleEvent(event);
    // Without info the command is meant for whichever window receives it; with info, only for the
    // window named there.
    if (event.what == EventType::Command && event.command == cmClose &&
        (event.info == nullptr || event.info == this)) {
        event.clear();
        close();
    }
}

void Window::close() {
    if (getState(sfModal)) {
        endModal(cmCancel);
    } else if (owner() && valid(cmClose)) {
        hide();
    }
}

} // namespace tolv::tv
