/*
 * Turns the requests of a plot into calls on the graphics device, choosing colours or line
 * patterns by mode. A plot draws the frame first, then for a curve sets its style, draws it and
 * writes its legend. That order matters, because legend reads the line pattern left by curveStyle
 * and, for a leader, the current position left by drawCurve. The methods that switch to a line
 * pattern go back to solid before they return, while text styles and colours stay in force for the
 * next call.
 */
#include "plot/graph_painter.h"

#include <algorithm>
#include <cstdlib>

#include "engine/model_range_text.h"
#include "plot/axis_mapping.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::plot {

using namespace text::literals;

namespace {

constexpr std::uint8_t kCurveColours[] = {12, 13, 1, 10, 7, 3};
constexpr std::uint16_t kLeaderPattern = 0xE0E0; // three pixels on, five off
constexpr draw::LineStyle kCurveLines[] = {draw::LineStyle::solid,      draw::LineStyle::dashed,
                                           draw::LineStyle::dotted,     draw::LineStyle::dashDot,
                                           draw::LineStyle::dashDotDot, draw::LineStyle::longDash};
// The sample line under a black-and-white legend: four pattern lengths.
constexpr int kSampleLength = 64;
constexpr int kSampleBelow = 14;

} // namespace

std::optional<int> zeroPixelY(double lo, double hi) {
    // The comparisons are strict, so an axis that starts or ends at 0 gets no zero line; the
    // negated form also turns away NaN bounds.
    if (!(lo < 0 && 0 < hi)) return std::nullopt;
    return valueToPixelY(0, lo, hi);
}

std::optional<int> zeroPixelX(double lo, double hi, double width) {
    if (!(lo < 0 && 0 < hi)) return std::nullopt;
    return valueToPixelX(0, lo, hi, width);
}

draw::LineStyle curveLineStyle(int k) {
    constexpr int n = sizeof kCurveLines / sizeof kCurveLines[0];
    // The second modulo keeps the index in range for k below 1 as well: k = 7 gives index 0 and k
    // = 0 gives index 5, where a single % would give -1.
    return kCurveLines[((k - 1) % n + n) % n];
}

std::uint8_t curveColourOf(int k) {
    // sizeof is the number of entries only because an entry is one byte wide.
    constexpr int n = sizeof kCurveColours;
    return kCurveColours[((k - 1) % n + n) % n];
}

void GraphPainter::SetCol(std::uint8_t Col) {
    if (ColorsOn)
        g_.setColor(Col);
    else
        g_.setColor(Col == 0 ? 0 : 15);
}

void GraphPainter::titleStyle() {
    g_.setTextStyle(font_, draw::TextDirection::horizontal, 0);
    g_.setUserCharSize(12, 7, 6, 5);
    // axisLabel reads this flag to know whether it may shrink a label and must restore the title
    // style afterwards, so each style method has to keep it up to date.
    titleStyleOn_ = true;
}

void GraphPainter::labelStyle() {
    g_.setTextStyle(font_, draw::TextDirection::horizontal, 5);
    titleStyleOn_ = false;
}

void GraphPainter::keysPanel(std::span<const std::string> lines) {
    constexpr int left = 150, top = 90, right = 490, rowHeight = 22;
    // The height follows the number of rows: three lines give 90 + 20 + 66 = 176, with the texts
    // at y = 100, 122 and 144.
    const int bottom = top + 20 + rowHeight * static_cast<int>(lines.size());
    g_.setFillStyle(draw::FillStyle::solid, 0);
    // The filled bar wipes the picture under the panel, so it has to come before the border and
    // the texts.
    g_.bar(left, top, right, bottom);
    SetCol(15);
    g_.line(left, top, right, top);
    g_.line(right, top, right, bottom);
    g_.line(right, bottom, left, bottom);
    g_.line(left, bottom, left, top);
    sourceDataStyle();
    for (std::size_t i = 0; i < lines.size(); ++i)
        g_.outTextXY(left + 14, top + 10 + rowHeight * static_cast<int>(i), lines[i]);
}

void GraphPainter::sourceDataStyle() {
    g_.setTextStyle(font_, draw::TextDirection::horizontal, 0);
    g_.setUserCharSize(12, 10, 6, 5);
    titleStyleOn_ = false;
}

void GraphPainter::drawFrame(GridAccents accents) {
    g_.setFillStyle(draw::FillStyle::solid, 15);
    g_.bar(51, 10, 52, 279);   // vertical axis
    g_.bar(51, 278, 600, 279); // horizontal axis
    SetCol(8);
    if (ColorsOn) {
        g_.setFillStyle(draw::FillStyle::solid, 8);
        g_.bar(53, 35, kGridRight, 277);
    }
    SetCol(15);
    // In black and white the grid is dotted, so that curves along it stay visible.
    if (!ColorsOn) g_.setLineStyle(draw::LineStyle::userPattern, kGridPattern);
    // True when a grid line would lie within two pixels of the zero line. With the zero at y = 158
    // the grid line at 157 is left out, and the one at 181 stays.
    auto nearZero = [](const std::optional<int>& zero, int at) {
        return zero && std::abs(*zero - at) <= 2;
    };
    // The counter gives y = 34, 59, 83, 108, 132, 157, 181, 206, 230, 255.
    for (double counter = 54.545; counter < 275.454; counter += 24.545) {
        // The cast cuts the fraction: 79.09 becomes 79 and gives y = 59. The loop bound lies just
        // above the tenth value, 275.45, so that this line is still drawn.
        const int y = static_cast<int>(counter) - 20;
        if (!nearZero(accents.zeroY, y)) g_.line(51, y, kGridRight, y);
    }
    for (int counter = 120; counter <= 570; counter += 50) {
        // Gives x = 100, 150 and so on to 550, the last one on the right edge of the grid.
        const int x = counter - 20;
        if (!nearZero(accents.zeroX, x)) g_.line(x, 34, x, 279);
    }
    SetCol(14);
    // Colour 14 turns white in this mode, so only the denser dots set a zero line apart from the
    // grid.
    if (!ColorsOn) g_.setLineStyle(draw::LineStyle::userPattern, kZeroLinePattern);
    if (accents.zeroY) g_.line(51, *accents.zeroY, kGridRight, *accents.zeroY);
    if (accents.zeroX) g_.line(*accents.zeroX, 34, *accents.zeroX, 279);
    g_.setLineStyle(draw::LineStyle::solid);
}

void GraphPainter::curveColour(int k) {
    curveStyle(curveColourOf(k), k);
}

void GraphPainter::curveStyle(std::uint8_t colour, int patternOf) {
    SetCol(colour);
    // The pattern is only stored here; drawCurve and legend apply it, so both must run before the
    // next curve's style is set.
    curveLine_ = ColorsOn ? draw::LineStyle::solid : curveLineStyle(patternOf);
}

void GraphPainter::drawCurve(std::span<const draw::Point> points) {
    g_.setClip(kCurveArea);
    g_.setLineStyle(curveLine_);
    g_.polyline(points);
    g_.setLineStyle(draw::LineStyle::solid);
    // Legends start at x = 560, right of the clip area's edge at 550, and would be cut off if the
    // clip stayed on.
    g_.clearClip();
    // A leader starts where the curve leaves the area, not from a point off it.
    if (!points.empty()) {
        // A curve ending at (600, 20) leaves the position at (550, 35). Without points the
        // position is not moved.
        const draw::Point last = points.back();
        g_.moveTo(std::clamp(last.x, kCurveArea.left, kCurveArea.right),
                  std::clamp(last.y, kCurveArea.top, kCurveArea.bottom));
    }
}

void GraphPainter::legend(int y, std::string_view text, bool leader) {
    if (leader) {
        g_.setLineStyle(draw::LineStyle::userPattern, kLeaderPattern);
        // lineTo starts at the current position, so nothing may move it between drawCurve and a
        // legend with a leader.
        g_.lineTo(kLegendX + 1, y + 4);
        g_.setLineStyle(draw::LineStyle::solid);
    }
    g_.outTextXY(kLegendX, y, text);
    if (!ColorsOn) {
        g_.setLineStyle(curveLine_);
        g_.line(kLegendX, y + kSampleBelow, kLegendX + kSampleLength - 1, y + kSampleBelow);
        g_.setLineStyle(draw::LineStyle::solid);
    }
}

void GraphPainter::modelRangeNote(int y) {
    SetCol(12);
    // Right-aligned where the legend column is too narrow for it.
    const std::string_view note = engine::modelRangeLegendNote();
    // A note 60 pixels wide starts at 560; one of 100 pixels starts at 537, so that it ends at
    // 637.
    g_.outTextXY(std::min(kLegendX, 637 - g_.textWidth(note)), y, note);
}

void GraphPainter::axisLabel(int y, std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const bool narrower = titleStyleOn_ && g_.textWidth(text) > kAxisLabelRight;
    if (narrower) labelStyle();
    // The width is measured again here because labelStyle may have changed it; the right end stays
    // at 49 in either style.
    g_.outTextXY(kAxisLabelRight - g_.textWidth(text), y, text);
    if (narrower) titleStyle();
}

void GraphPainter::drawBottom(const engine::State& state, engine::SourceData& SourceData,
                              int promptX, bool scaleHint) {
    if (ColorsOn) {
        if (!keyPrompt) return;
        g_.setColor(4);
        g_.outTextXY(promptX, 330, "F5-ч/б режим , F6 - цветной режим , ENTER - продолжение ."_tr);
        if (scaleHint) g_.outTextXY(100, 310, "\"+\" и \"-\" - изменение масштаба по оси Ox"_tr);
        return;
    }
    // Rebuilds the caller's lines for the selected graph, so black-and-white drawing overwrites
    // what SourceData held; the colour branch returns before this and leaves it alone.
    engine::PrepareSourceData(SourceData, state.params, state.run.GraphSelect, true);
    sourceDataStyle();
    g_.setColor(15);
    // Lines 1 ... 6 every 10 pixels; a seventh (a line broken to stay within the
    // width) moves them closer, so that all fit above the bottom edge.
    int used = 6;
    for (int i = 7; i <= 10; ++i)
        if (!SourceData[i].empty()) used = i;
    // Integer division keeps the last line at or above y = 344: seven lines give step 9 and end at
    // 290 + 54, ten give step 6 and end there too.
    const int step = used > 6 ? 56 / (used - 1) : 10;
    for (int i = 1; i <= std::max(used, 7); ++i)
        g_.outTextXY(10, 290 + step * (i - 1), SourceData[i]);
}

} // namespace tolv::plot
