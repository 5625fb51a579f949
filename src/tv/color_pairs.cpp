#include "tv/color_pairs.h"

namespace tolv::tv {

short pair16(int fg, int bg) {
    return static_cast<short>(1 + bg * 16 + fg);
}

short pair8(int fg, int bg) {
    return static_cast<short>(bg * 8 + (fg ^ 7));
}

// A bright colour on its own dark form (white on grey, yellow on brown) would be
// one colour with 8 colours: such text is drawn black on light and grey on dark
// backgrounds instead.
int readableOn8(int fg, int bg) {
    if ((fg & 7) != (bg & 7) || fg == bg) return fg & 7;
    const bool lightBackground = bg == 2 || bg == 3 || bg == 6 || bg == 7;
    return lightBackground ? 0 : 7;
}

ShownColor shownColor(std::uint8_t attribute, TerminalColors colors) {
    const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x0F;
    switch (colors) {
    case TerminalColors::Sixteen:
        return {pair16(fg, bg), false, false};
    case TerminalColors::Eight:
        return {pair8(readableOn8(fg, bg & 7), bg & 7), (fg & 8) != 0, false};
    case TerminalColors::None:
        break;
    }
    return {0, false, bg != 0};
}

} // namespace tolv::tv
