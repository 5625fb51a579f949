/*
 * Replays the drawing's items at dot resolution, folds each block of 2 x 4 dots into one Braille
 * cell, lays the labels over the cells and writes the grid out row by row. The cell grid is the
 * only state between these steps, and a label written later replaces whatever its cells held.
 */
#include "show/braille_renderer.h"

#include <array>
#include <string_view>
#include <vector>

#include "draw/replayed_picture.h"
#include "text/cp866.h"

namespace tolv::show {

namespace {

constexpr std::uint8_t kGround = 0;
constexpr std::uint8_t kPanel = 8;

// The bit of the dot at (dx, dy) of a cell in the Braille pattern's code point.
constexpr int kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

struct Cell {
    std::string glyph = " "; // UTF-8
    int colour = -1;         // -1: the terminal's black
};

} // namespace

std::string BrailleRenderer::render(const draw::Drawing& drawing, const draw::Palette& palette,
                                    int columns, int rows, HalfBlockRenderer::Colours colours,
                                    int firstRow) {
    // Sizes below 1 end here, which also keeps the label scaling below from dividing by a zero
    // width or height.
    if (columns < 1 || rows < 1 || drawing.width < 1 || drawing.height < 1) return {};
    // Lines and bars only, without the panel: texts come as text.
    draw::Drawing dots{drawing.width, drawing.height, {}, {}};
    for (const draw::DrawnItem& item : drawing.items) {
        if (std::holds_alternative<draw::DrawnStroke>(item)) continue;
        if (const auto* bar = std::get_if<draw::DrawnBar>(&item); bar && bar->colour == kPanel)
            continue;
        dots.items.push_back(item);
    }
    // Two dots a column and four a row: 80 x 23 cells ask for a 160 x 92 canvas, which the loops
    // below read without a further bounds check.
    const auto replayed = replayInPalette(dots, palette, {2 * columns, 4 * rows});
    if (!replayed) return {};
    const draw::Canvas& dotted = *replayed;

    std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            int bits = 0;
            std::array<int, draw::Palette::kColours> count{};
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int c = dotted.at(2 * column + dx, 4 * row + dy);
                    if (c == kGround) continue;
                    // Dots at the top left and bottom right give 0x01 | 0x80 = 0x81, hence the
                    // character U+2881.
                    bits |= kDotBit[dy][dx];
                    ++count[c];
                }
            if (bits == 0) continue;
            int colour = 0;
            // Ground dots were not counted, so count[0] is 0 and the first colour present
            // displaces it. On a tie the lower colour number stays.
            for (int c = 1; c < draw::Palette::kColours; ++c)
                if (count[c] > count[colour]) colour = c;
            Cell& cell = cells[static_cast<std::size_t>(row) * columns + column];
            cell.glyph.clear();
            text::appendUtf8(cell.glyph, 0x2800 + static_cast<char32_t>(bits));
            cell.colour = colour;
        }
    // Texts over the dots, each at the cell of its box's top-left corner.
    for (const draw::DrawnLabel& label : drawing.labels) {
        // Scaled from drawing units to cells, rounding down: with 23 rows, y = 175 in a height of
        // 350 gives 4025 / 350 = row 11.
        const int row = label.y * rows / drawing.height;
        int column = label.x * columns / drawing.width;
        if (row < 0 || row >= rows) continue;
        const std::string utf8 = text::cp866ToUtf8(label.cp866);
        std::string_view rest(utf8);
        while (!rest.empty()) {
            const std::size_t start = utf8.size() - rest.size();
            text::popUtf8(rest);
            const std::string glyph = utf8.substr(start, utf8.size() - rest.size() - start);
            if (column >= 0 && column < columns)
                cells[static_cast<std::size_t>(row) * columns + column] = {glyph, label.colour};
            // Advances for clipped characters too, so a label that starts left of the screen keeps
            // its visible part in place.
            ++column;
        }
    }

    std::string out;
    for (int row = 0; row < rows; ++row) {
        out += "\x1b[" + std::to_string(firstRow + row) + ";1H\x1b[0;40m";
        // No cell resolves to -2, so each row sets its colour at the first cell, after the reset
        // that opened the row.
        int current = -2;
        for (int column = 0; column < columns; ++column) {
            const Cell& cell = cells[static_cast<std::size_t>(row) * columns + column];
            const int colour = cell.colour < 0 ? 0 : cell.colour;
            if (colour != current) {
                out += "\x1b[" +
                       HalfBlockRenderer::colourParameter(colour, false, palette, colours) + "m";
                current = colour;
            }
            out += cell.glyph;
        }
    }
    out += "\x1b[0m";
    return out;
}

} // namespace tolv::show
