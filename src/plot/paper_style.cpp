#include "plot/paper_style.h"

#include "plot/graph_painter.h"

namespace tolv::plot {

namespace {

// Colour numbers of the picture, as the plots draw it.
constexpr std::uint8_t kGround = 0;
constexpr std::uint8_t kTitle = 2;
constexpr std::uint8_t kPanel = 8; // on paper: the grid's light grey
constexpr std::uint8_t kZeroLine = 14;
constexpr std::uint8_t kInk = 15; // on paper: black

} // namespace

draw::Palette paperPalette() {
    // Greys (luma) of the curve colours: 1 at 16, 12 at 46, 13 at 74, 10 at 94,
    // 3 at 112, 7 at 140 of 255.
    return draw::Palette({{
        {0xFF, 0xFF, 0xFF}, // 0 the paper
        {0x00, 0x00, 0x90}, // 1 blue
        {0x00, 0x64, 0x00}, // 2 green
        {0x00, 0xA0, 0xA0}, // 3 cyan
        {0xA0, 0x00, 0x00}, // 4 red
        {0x80, 0x00, 0x80}, // 5 magenta
        {0x80, 0x40, 0x00}, // 6 brown
        {0x8C, 0x8C, 0x8C}, // 7 grey
        {0xD0, 0xD0, 0xD0}, // 8 the grid
        {0x00, 0x00, 0xC0}, // 9 light blue
        {0x00, 0xA0, 0x00}, // 10 green
        {0x00, 0x80, 0x80}, // 11 light cyan
        {0x9A, 0x00, 0x00}, // 12 red
        {0xB4, 0x00, 0xB4}, // 13 magenta
        {0x90, 0x90, 0x90}, // 14 the lines at zero
        {0x00, 0x00, 0x00}, // 15 ink
    }});
}

draw::Drawing onPaper(const draw::Drawing& screen, bool ColorsOn) {
    draw::Drawing paper{screen.width, screen.height, {}, screen.labels};
    for (draw::DrawnLabel& label : paper.labels)
        if (label.colour == kTitle) label.colour = kInk;
    paper.items.reserve(screen.items.size());
    for (const draw::DrawnItem& item : screen.items) {
        if (std::holds_alternative<draw::DrawnClear>(item)) {
            paper.items.push_back(draw::DrawnClear{kGround});
        } else if (const auto* bar = std::get_if<draw::DrawnBar>(&item)) {
            if (bar->colour == kPanel) continue; // the dark panel stays white
            paper.items.push_back(*bar);
        } else if (const auto* line = std::get_if<draw::DrawnLine>(&item)) {
            draw::DrawnLine l = *line;
            if (l.colour == kInk) {
                // White lines on the screen: the grid in colour mode; in black and
                // white the grid and the zero lines by their dots, the rest curves.
                if (ColorsOn || l.pattern == kGridPattern)
                    l.colour = kPanel;
                else if (l.pattern == kZeroLinePattern)
                    l.colour = kZeroLine;
            }
            paper.items.push_back(l);
        } else if (const auto* stroke = std::get_if<draw::DrawnStroke>(&item)) {
            draw::DrawnStroke s = *stroke;
            if (s.colour == kTitle) s.colour = kInk;
            paper.items.push_back(std::move(s));
        }
    }
    return paper;
}

} // namespace tolv::plot
