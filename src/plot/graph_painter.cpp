#include "plot/graph_painter.h"

#include <algorithm>

#include "text/literal.h"

namespace tolv::plot {

using namespace text::literals;

namespace {

constexpr std::uint8_t kCurveColours[] = {12, 13, 1, 10, 7, 3};
constexpr std::uint16_t kLeaderPattern = 0xE0E0; // three pixels on, five off

} // namespace

std::uint8_t curveColourOf(int k) {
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
    g_.setTextStyle(font_, bgi::TextDirection::horizontal, 0);
    g_.setUserCharSize(12, 7, 6, 5);
}

void GraphPainter::labelStyle() {
    g_.setTextStyle(font_, bgi::TextDirection::horizontal, 5);
}

void GraphPainter::sourceDataStyle() {
    g_.setTextStyle(font_, bgi::TextDirection::horizontal, 0);
    g_.setUserCharSize(12, 10, 6, 5);
}

void GraphPainter::drawFrame(GridAccents accents) {
    g_.setFillStyle(bgi::FillStyle::solid, 15);
    g_.bar(51, 10, 52, 279);   // vertical axis
    g_.bar(51, 278, 600, 279); // horizontal axis
    SetCol(8);
    if (ColorsOn) {
        g_.setFillStyle(bgi::FillStyle::solid, 8);
        g_.bar(53, 35, kGridRight, 277);
    }
    SetCol(15);
    // The counter gives y = 34, 59, 83, 108, 132, 157, 181, 206, 230, 255.
    for (double counter = 54.545; counter < 275.454; counter += 24.545) {
        const int y = static_cast<int>(counter) - 20;
        SetCol(accents.horizontalZero && y == 157 ? 14 : 15);
        g_.line(51, y, kGridRight, y);
    }
    for (int counter = 120; counter <= 570; counter += 50) {
        const int x = counter - 20;
        SetCol(accents.verticalZero && x == 300 ? 14 : 15);
        g_.line(x, 34, x, 279);
    }
}

void GraphPainter::curveColour(int k) {
    SetCol(curveColourOf(k));
}

void GraphPainter::legend(int y, std::string_view text, bool leader) {
    if (leader) {
        g_.setLineStyle(bgi::LineStyle::userPattern, kLeaderPattern);
        g_.lineTo(kLegendX + 1, y + 4);
        g_.setLineStyle(bgi::LineStyle::solid);
    }
    g_.outTextXY(kLegendX, y, text);
}

void GraphPainter::drawBottom(const engine::State& state, engine::SourceData& SourceData,
                              int promptX, bool scaleHint) {
    if (ColorsOn) {
        g_.setColor(4);
        g_.outTextXY(promptX, 330, "F5-ч/б режим , F6 - цветной режим , ENTER - продолжение ."_866);
        if (scaleHint) g_.outTextXY(100, 310, "\"+\" и \"-\" - изменение масштаба по оси Ox"_866);
        return;
    }
    engine::PrepareSourceData(SourceData, state.params, state.run.GraphSelect, true);
    sourceDataStyle();
    g_.setColor(15);
    // Lines 1 ... 6 every 10 pixels; a seventh (a line broken to stay within the
    // width) moves them closer, so that all fit above the bottom edge.
    int used = 6;
    for (int i = 7; i <= 10; ++i)
        if (!SourceData[i].empty()) used = i;
    const int step = used > 6 ? 56 / (used - 1) : 10;
    for (int i = 1; i <= std::max(used, 7); ++i)
        g_.outTextXY(10, 290 + step * (i - 1), SourceData[i]);
}

} // namespace tolv::plot
