#pragma once
// The graph for paper: white ground, no panel, a light grid, black texts and axes,
// and curves dark enough to print whose greys stay apart (from darkest: the third,
// first, second, fourth, sixth and fifth curve colour). The drawing keeps its colour
// numbers where they mean a curve; the palette gives them their printed colours.
#include "draw/drawing.h"
#include "draw/palette.h"

namespace tolv::plot {

// The colours of a graph on paper, by the screen's colour numbers.
draw::Palette paperPalette();

// The screen's drawing `screen` (colour mode when ColorsOn, else black and white)
// with every item moved to its colour on paper.
draw::Drawing onPaper(const draw::Drawing& screen, bool ColorsOn);

} // namespace tolv::plot
