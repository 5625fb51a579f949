#pragma once
// One event: a key, a mouse action, a command (sent to the focused chain) or a
// broadcast (sent to every view of a group). `Exhausted` comes from a backend that has
// no more input (the headless script ran out): every modal loop then ends with
// cmCancel and the application quits, so nothing can wait for ever.
#include <cstdint>

#include "tv/commands.h"
#include "tv/keys.h"
#include "tv/rect.h"

namespace tolv::tv {

enum class EventType : uint8_t {
    Nothing,
    KeyDown,
    MouseDown,
    MouseUp,
    MouseWheel,
    Command,
    Broadcast,
    Resize,
    Exhausted
};

struct KeyEvent {
    KeyCode code = kbNoKey; // classic PC code; for a typed character its low byte is `ch`
    uint8_t ch = 0;         // the typed character in code page 866, 0 for extended keys
};

struct MouseEvent {
    Point where; // screen cell
    bool doubleClick = false;
    int wheel = 0; // -1 up, +1 down
};

struct Event {
    EventType what = EventType::Nothing;
    KeyEvent key;
    MouseEvent mouse;
    Command command = 0;
    void* info = nullptr; // sender or argument of a command or broadcast

    static Event keyDown(KeyCode code, uint8_t ch = 0) {
        Event e;
        e.what = EventType::KeyDown;
        e.key = {code, ch};
        return e;
    }
    // A typed character; Space and the control keys get their full code.
    static Event character(uint8_t ch) {
        if (ch == ' ') return keyDown(kbSpace, ' ');
        return keyDown(ch, ch);
    }
    static Event commandEvent(Command c, void* info = nullptr) {
        Event e;
        e.what = EventType::Command;
        e.command = c;
        e.info = info;
        return e;
    }
    static Event broadcast(Command c, void* info = nullptr) {
        Event e = commandEvent(c, info);
        e.what = EventType::Broadcast;
        return e;
    }
    static Event mouseDown(Point where, bool doubleClick = false) {
        Event e;
        e.what = EventType::MouseDown;
        e.mouse = {where, doubleClick, 0};
        return e;
    }
    static Event mouseUp(Point where) {
        Event e;
        e.what = EventType::MouseUp;
        e.mouse = {where, false, 0};
        return e;
    }
    static Event wheel(Point where, int direction) {
        Event e;
        e.what = EventType::MouseWheel;
        e.mouse = {where, false, direction};
        return e;
    }
    static Event exhausted() {
        Event e;
        e.what = EventType::Exhausted;
        return e;
    }

    bool isKey(KeyCode c) const { return what == EventType::KeyDown && key.code == c; }
    bool isMouse() const {
        return what == EventType::MouseDown || what == EventType::MouseUp ||
               what == EventType::MouseWheel;
    }
    void clear() { what = EventType::Nothing; }
};

} // namespace tolv::tv
