#pragma once
// How the sixteen colours of a text attribute are shown on a colour terminal: the
// terminal's numbers for them and the colour pairs the terminal backend sets up.
// With 16 colours every foreground and background has a pair of its own; with 8 the
// bright foregrounds are drawn bold on the pair of their dark forms; without colour
// any background but black is drawn in reverse.
#include <array>
#include <cstdint>

namespace tolv::tv {

// The terminal's number for each colour of the text attribute (the terminal counts
// red as 1 and blue as 4, the attribute the other way round).
inline constexpr std::array<short, 16> kColorToTerminal = {0, 4,  2,  6,  1, 5,  3,  7,
                                                           8, 12, 10, 14, 9, 13, 11, 15};

enum class TerminalColors { None, Eight, Sixteen };

// The pair of foreground `fg` on background `bg` (0 ... 15 each) on a 16-colour
// terminal: 1 ... 256.
short pair16(int fg, int bg);

// The pair of `fg` on `bg` (0 ... 7 each) on an 8-colour terminal: 0 ... 63, with
// grey on black as pair 0, the one pair a terminal does not let be set.
short pair8(int fg, int bg);

// The dark foreground (0 ... 7) that shows `fg` (0 ... 15) readably on `bg` (0 ... 7)
// with 8 colours.
int readableOn8(int fg, int bg);

// The pair and emphasis a text attribute is drawn with.
struct ShownColor {
    short pair = 0;
    bool bold = false;
    bool reverse = false;
    bool operator==(const ShownColor&) const = default;
};
ShownColor shownColor(std::uint8_t attribute, TerminalColors colors);

} // namespace tolv::tv
