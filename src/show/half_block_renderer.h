#pragma once
// Draws a canvas with Unicode upper half blocks: each character cell shows two pixel
// rows, the upper in the foreground colour of "▀" and the lower in its background.
// The picture is first scaled to fit the terminal with its aspect kept (square
// pixels), then centred.
#include <string>

#include "draw/canvas.h"
#include "draw/palette.h"

namespace tolv::show {

class HalfBlockRenderer {
public:
    enum class Colours {
        ansi16,  // the 16 standard terminal colours (SGR 30-37, 90-97)
        xterm256 // the nearest of the 256-colour table to each palette colour
    };

    // The escape sequences and characters that show `canvas` on `rows` rows of a
    // terminal `columns` wide, from row `firstRow` (counted from 1) down, cursor
    // positioned for each row.
    static std::string render(const draw::Canvas& canvas, const draw::Palette& palette, int columns,
                              int rows, Colours colours, int firstRow = 1);

    // `canvas` scaled to at most width x height pixels with its aspect kept. Each
    // new pixel takes the colour covering most of its source block, except that a
    // thin line crossing the block wins over the background it crosses, so grid
    // lines and curves stay visible when the picture shrinks.
    static draw::Canvas fit(const draw::Canvas& canvas, int width, int height);
    // `canvas` shrunk to exactly width x height by the same rule (no side larger than
    // the canvas's own).
    static draw::Canvas shrink(const draw::Canvas& canvas, int width, int height);

    // The SGR parameter choosing colour number `colour` in the foreground or background.
    static std::string colourParameter(int colour, bool background, const draw::Palette& palette,
                                       Colours colours);
};

} // namespace tolv::show
