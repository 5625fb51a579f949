#pragma once
// The drawing rules all three plots share, for one drawing of a plot: the drawing
// colour of the current mode, the text styles, the plot frame with its grid, the curve
// colours, legends with their leaders, and the bottom of the screen.
#include <cstdint>
#include <string_view>

#include "bgi/graphics.h"
#include "engine/source_data.h"
#include "engine/state.h"

namespace tolv::plot {

// Grid lines drawn yellow instead of white.
struct GridAccents {
    bool horizontalZero = false; // the line at y = 157 (regulation plot)
    bool verticalZero = false;   // the line at x = 300 (plots against a voltage)
};

// Screen positions of the frame.
inline constexpr int kGridRight = 550;
inline constexpr int kLegendX = 560;

class GraphPainter {
public:
    // `ColorsOn`: colour mode (true) or black-and-white mode.
    GraphPainter(bgi::Graphics& graphics, int GraphicsFont, bool ColorsOn)
        : g_(graphics), font_(GraphicsFont), ColorsOn(ColorsOn) {}

    bgi::Graphics& graphics() { return g_; }

    // The drawing colour for the current mode: in black-and-white mode every non-zero
    // colour becomes white.
    void SetCol(std::uint8_t Col);

    void clear() { g_.clearDevice(); }
    void titleStyle();
    void labelStyle();
    void sourceDataStyle();

    // Axes, the dark panel (colour mode only) and the grid lines.
    void drawFrame(GridAccents accents);

    // Sets the colour of curve k (1 ... 6: light red, light magenta, blue, light green,
    // light grey, cyan).
    void curveColour(int k);

    // A legend at (560, y) in the current colour and text style; with a leader, a
    // dashed line first from the current position to (561, y + 4).
    void legend(int y, std::string_view text, bool leader);

    // Colour mode: the prompt at (promptX, 330) in red, in the current text style, and
    // with `scaleHint` the "+"/"-" hint at (100, 310). Black-and-white mode: the
    // graph-screen source data, built into `SourceData`, at (10, 290) ... (10, 350).
    void drawBottom(const engine::State& state, engine::SourceData& SourceData, int promptX,
                    bool scaleHint);

private:
    bgi::Graphics& g_;
    int font_;
    bool ColorsOn;
};

// The colour of curve k in the colour table (k counted from 1).
std::uint8_t curveColourOf(int k);

} // namespace tolv::plot
