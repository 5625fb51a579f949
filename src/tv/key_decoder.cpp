/*
 * Turns the terminal input of one keystroke into a key event, or into nothing when it has no
 * meaning here. A single input is a named key or a character; Alt arrives as Esc followed by a
 * second input. The caller must have grouped the inputs already, since no state is kept between
 * calls.
 */
#include "tv/key_decoder.h"

#include "text/cp866.h"

namespace tolv::tv {

namespace {

// The character part is 0 for each of these keys, which is how an input line tells them from typed
// text.
std::optional<KeyEvent> namedKey(TermKey k) {
    switch (k) {
    case TermKey::Up:
        return KeyEvent{kbUp, 0};
    case TermKey::Down:
        return KeyEvent{kbDown, 0};
    case TermKey::Left:
        return KeyEvent{kbLeft, 0};
    case TermKey::Right:
        return KeyEvent{kbRight, 0};
    case TermKey::Home:
        return KeyEvent{kbHome, 0};
    case TermKey::End:
        return KeyEvent{kbEnd, 0};
    case TermKey::PageUp:
        return KeyEvent{kbPgUp, 0};
    case TermKey::PageDown:
        return KeyEvent{kbPgDn, 0};
    case TermKey::Insert:
        return KeyEvent{kbIns, 0};
    case TermKey::Delete:
        return KeyEvent{kbDel, 0};
    case TermKey::Backspace:
        return KeyEvent{kbBack, 0};
    case TermKey::Enter:
        return KeyEvent{kbEnter, 0};
    case TermKey::BackTab:
        return KeyEvent{kbShiftTab, 0};
    case TermKey::F1:
        return KeyEvent{kbF1, 0};
    case TermKey::F2:
        return KeyEvent{kbF2, 0};
    case TermKey::F3:
        return KeyEvent{kbF3, 0};
    case TermKey::F4:
        return KeyEvent{kbF4, 0};
    case TermKey::F5:
        return KeyEvent{kbF5, 0};
    case TermKey::F6:
        return KeyEvent{kbF6, 0};
    case TermKey::F7:
        return KeyEvent{kbF7, 0};
    case TermKey::F8:
        return KeyEvent{kbF8, 0};
    case TermKey::F9:
        return KeyEvent{kbF9, 0};
    case TermKey::F10:
        return KeyEvent{kbF10, 0};
    default:
        return std::nullopt;
    }
}

std::optional<KeyEvent> plainChar(char32_t c) {
    switch (c) {
    // Carriage return and line feed both count as Enter, and further down both 7Fh and 08h as
    // Backspace. These cases must come before the test for codes below 20h, which would drop most
    // of them.
    case U'\r':
    case U'\n':
        return KeyEvent{kbEnter, 0};
    case U'\t':
        return KeyEvent{kbTab, 0};
    case 0x1B:
        return KeyEvent{kbEsc, 0};
    case 0x7F:
    case 0x08:
        return KeyEvent{kbBack, 0};
    case U' ':
        return KeyEvent{kbSpace, ' '};
    default:
        break;
    }
    if (c < 0x20) return std::nullopt; // Ctrl letters
    int byte = c < 0x80 ? static_cast<int>(c) : -1;
    if (byte < 0) {
        unsigned char b = text::unicodeToCp866(c, 0);
        // Below 20h code page 866 has only screen glyphs, which nobody types.
        if (b < 0x20) return std::nullopt;
        byte = b;
    }
    // For a typed character the key code and the character are the same code page 866 byte:
    // Cyrillic capital А, U+0410, gives 80h in both.
    return KeyEvent{static_cast<KeyCode>(byte), static_cast<uint8_t>(byte)};
}

} // namespace

std::optional<KeyEvent> KeyDecoder::decode(std::span<const TermInput> keystroke) {
    if (keystroke.empty()) return std::nullopt;
    const TermInput& first = keystroke[0];
    if (keystroke.size() == 1)
        return first.key == TermKey::Char ? plainChar(first.ch) : namedKey(first.key);
    // From here on only Esc plus one input is accepted; longer groups and other pairs give
    // nothing.
    if (keystroke.size() != 2 || first.key != TermKey::Char || first.ch != 0x1B)
        return std::nullopt;
    const TermInput& second = keystroke[1];
    // Alt is dropped for named keys: Esc followed by Up is the same event as Up alone.
    if (second.key != TermKey::Char) return namedKey(second.key); // Alt+arrow and the like
    // Esc pressed twice counts as one Esc; a lone Esc takes the single-input path above.
    if (second.ch == 0x1B) return KeyEvent{kbEsc, 0};
    // Alt with a letter: Latin letters by their key; Cyrillic letters by the key they
    // sit on in the Russian layout.
    char32_t c = second.ch;
    if (c < 0x80) {
        KeyCode k = altLatinKey(static_cast<char>(c));
        // A key code of 0 means that no Alt key belongs to the character, so the keystroke is
        // dropped and not passed on as the plain letter.
        if (k) return KeyEvent{k, 0};
        return std::nullopt;
    }
    unsigned char b = text::unicodeToCp866(c, 0);
    if (KeyCode k = altKeyForLetter(b)) return KeyEvent{k, 0};
    return std::nullopt;
}

} // namespace tolv::tv
