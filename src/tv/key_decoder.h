#pragma once
// Turns what the terminal reports for one keystroke into a key event. The terminal
// backend reads the keystroke (a named key, or characters, an Alt key arriving as Esc
// followed by the character) and this pure function does the rest, so it can be tested
// from a table.
#include <optional>
#include <span>

#include "tv/event.h"

namespace tolv::tv {

// Keys the terminal names; everything else arrives as a character.
enum class TermKey : uint8_t {
    Char,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    Enter,
    BackTab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12
};

struct TermInput {
    TermKey key = TermKey::Char;
    char32_t ch = 0; // the Unicode character for TermKey::Char
};

class KeyDecoder {
public:
    // One keystroke: a single input, or Esc (U+001B) followed by one more for Alt.
    // Empty when the keystroke means nothing to the program (Ctrl letters, characters
    // outside code page 866, F11, F12).
    static std::optional<KeyEvent> decode(std::span<const TermInput> keystroke);
};

} // namespace tolv::tv
