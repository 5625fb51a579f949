#pragma once
// The graph in character cells, for terminals without pixel graphics: lines and curves
// as Braille dots (2 x 4 dots a cell, so 160 x 92 dots in 80 x 23 cells), each cell in
// the colour most of its dots have, and every text of the graph written as text in its
// own colour at its place, so that numbers, units and legends read exactly. The dark
// panel is left out: on a terminal it would cover the dots.
#include <string>

#include "draw/drawing.h"
#include "draw/palette.h"
#include "show/half_block_renderer.h"

namespace tolv::show {

class BrailleRenderer {
public:
    // The escape sequences and characters that show the drawing on `rows` rows of a
    // terminal `columns` wide, from row `firstRow` (counted from 1) down; empty when
    // the drawing cannot be drawn (the replay library missing).
    static std::string render(const draw::Drawing& drawing, const draw::Palette& palette,
                              int columns, int rows, HalfBlockRenderer::Colours colours,
                              int firstRow = 1);
};

} // namespace tolv::show
