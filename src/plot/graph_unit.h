#pragma once
// What the graph unit of the program keeps for as long as the program runs: the fonts
// and the folder of the driver file with which each showing opens the graph screen,
// the source-data lines, and the previous point of the external plot, which carries
// over from one showing of that plot to the next.
#include <filesystem>

#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "engine/source_data.h"

namespace tolv::plot {

struct GraphUnit {
    GraphUnit(const draw::FontRegistry& fonts, int GraphicsFont, std::filesystem::path driverDir)
        : fonts(fonts), GraphicsFont(GraphicsFont), driverDir(std::move(driverDir)) {}

    const draw::FontRegistry& fonts;
    int GraphicsFont;                // the registered stroked font all graph text uses
    std::filesystem::path driverDir; // where "egavga.bgi" is looked for first
    engine::SourceData SourceData;   // the variant built last
    draw::Point outPrevious;         // X2, Y2 of the external plot; (0, 0) at program start
};

} // namespace tolv::plot
