#pragma once
// The drawing rules all three plots share, for one drawing of a plot: the drawing
// colour of the current mode, the text styles, the plot frame with its grid, the curve
// colours, legends with their leaders, and the bottom of the screen.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "draw/graphics.h"
#include "engine/source_data.h"
#include "engine/state.h"

namespace tolv::plot {

// Yellow lines where an axis is at 0, each in place of a grid line within two pixels
// of it; none where 0 is not inside the axis (see zeroPixelY / zeroPixelX).
struct GridAccents {
    std::optional<int> zeroY; // the horizontal line at 0 of the vertical axis
    std::optional<int> zeroX; // the vertical line at 0 of the horizontal axis
};

// Screen positions of the frame.
inline constexpr int kGridRight = 550;
inline constexpr int kLegendX = 560;
inline constexpr int kPanelTop = 35;
// Axis labels end left of this x, clear of the vertical axis bar at x = 51.
inline constexpr int kAxisLabelRight = 49;

// The curves' area: the panel with the axes' inner edges, where every value inside
// the axis bounds lands. Curves are clipped to it.
inline constexpr draw::ClipRect kCurveArea{52, kPanelTop, kGridRight, 278};

// The pixel of 0 on an axis from lo to hi, when 0 lies strictly between them.
std::optional<int> zeroPixelY(double lo, double hi);
std::optional<int> zeroPixelX(double lo, double hi, double width);

// Black-and-white line patterns: curve k's own, the grid's and the zero lines'.
draw::LineStyle curveLineStyle(int k);
inline constexpr std::uint16_t kGridPattern = 0x8080;     // one pixel in eight
inline constexpr std::uint16_t kZeroLinePattern = 0x8888; // one pixel in four

class GraphPainter {
public:
    // `ColorsOn`: colour mode (true) or black-and-white mode.
    GraphPainter(draw::Graphics& graphics, int GraphicsFont, bool ColorsOn)
        : g_(graphics), font_(GraphicsFont), ColorsOn(ColorsOn) {}

    draw::Graphics& graphics() { return g_; }

    // Whether drawBottom writes the keys of the screen (a picture for a file has none).
    bool keyPrompt = true;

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
    // light grey, cyan) and, in black and white, its line pattern.
    void curveColour(int k);
    // The same with a colour of the plot's own and the pattern of curve `patternOf`.
    void curveStyle(std::uint8_t colour, int patternOf);

    // The curve through the points in the current curve style, clipped to the curves'
    // area; the current position is left at the last point, moved into the area.
    void drawCurve(std::span<const draw::Point> points);

    // A legend at (560, y) in the current colour and text style; with a leader, a
    // dashed line first from the current position to (561, y + 4). In black and white
    // a short line in the curve's pattern under the text shows which curve it names.
    void legend(int y, std::string_view text, bool leader);

    // In the legend area at (560, y), in light red: the note that the legends marked
    // with it name curves with points outside the model's range.
    void modelRangeNote(int y);

    // A label of the vertical axis with its top at y, ending left of the axis bar.
    // A label too wide for the room there is written in the smaller label style.
    void axisLabel(int y, std::string_view text);
    // A framed panel in the middle of the screen with one text line a row.
    void keysPanel(std::span<const std::string> lines);

    // Colour mode: the prompt at (promptX, 330) in red, in the current text style, and
    // with `scaleHint` the "+"/"-" hint at (100, 310); nothing without keyPrompt. Black-and-white
    // mode: the graph-screen source data, built into `SourceData`, at (10, 290) ... (10, 350).
    void drawBottom(const engine::State& state, engine::SourceData& SourceData, int promptX,
                    bool scaleHint);

private:
    draw::Graphics& g_;
    int font_;
    bool ColorsOn;
    bool titleStyleOn_ = false;
    draw::LineStyle curveLine_ = draw::LineStyle::solid;
};

// The colour of curve k in the colour table (k counted from 1).
std::uint8_t curveColourOf(int k);

} // namespace tolv::plot
