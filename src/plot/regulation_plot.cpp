/*
 * Draws load voltage against control angle or control voltage, one curve per given value. prepare
 * adds the mirrored curves of a two-set converter to the shared results and then finds the voltage
 * axis bounds; drawPicture only reads the results and those bounds, so it can run again after a
 * mode change. Both take the curve count from curveCount and the points from pointCount, which
 * keep the indexes within the arrays.
 */
#include "plot/regulation_plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/model_range.h"
#include "engine/model_range_text.h"
#include "engine/str2.h"
#include "plot/axis_mapping.h"
#include "plot/point_count.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::plot {

using engine::str2;
using namespace text::literals;

namespace {

constexpr double kWidth = 498;
constexpr int kVoltageRows = 12; // rows of Udv, Uynp and tmax
constexpr int kAngleRows = 4;    // rows of Alfa_

// Curves k and k + 4 share a colour: light red, light magenta, blue, light green.
std::uint8_t regulationColour(int k) {
    constexpr std::uint8_t colours[] = {12, 13, 1, 10};
    return colours[(k - 1) % 4];
}

} // namespace

int RegulationPlot::curveCount() const {
    // The angle variant is held to four curves because Alfa_ has no more rows: a HowValues of 6
    // gives 4 there and 6 against the control voltage.
    const int rows = variant_ == engine::gsAdjustFromAngle ? kAngleRows : kVoltageRows;
    return std::clamp<int>(state_.run.HowValues, 0, rows);
}

void RegulationPlot::prepare() {
    auto& r = state_.results;
    auto& run = state_.run;
    if (run.Reverse == engine::kTwoSetConverter) {
        // Half the rows at most, so that the mirrored curves n + 1 to 2n still fit. The doubled
        // count is stored in HowValues, so this block must run once per set of results: a second
        // pass would turn 3 curves into 6 and then 12.
        const int n = std::clamp<int>(run.HowValues, 0, kVoltageRows / 2);
        for (int k = 1; k <= n; ++k) {
            for (int i = 1; i <= pointCount(state_, k); ++i) {
                // Mirrors the point through the origin: with n = 3, a point of curve 1 at 5 V
                // control and 200 V load goes to curve 4 as -5 V and -200 V.
                r.Udv[n + k][i] = -r.Udv[k][i];
                r.Uynp[n + k][i] = -r.Uynp[k][i];
            }
            // pointCount reads tmax, so without this copy the mirrored curves would be drawn with
            // an old count.
            r.tmax[n + k] = r.tmax[k];
        }
        run.HowValues = static_cast<std::uint8_t>(2 * n);
    }

    const int n = curveCount();
    // The search starts from a real point, not from 0, so that curves lying wholly above or below
    // zero keep their own range.
    double Umax = r.Udv[1][1], Umin = r.Udv[1][1];
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= pointCount(state_, k); ++i) {
            Umax = std::max(Umax, r.Udv[k][i]);
            Umin = std::min(Umin, r.Udv[k][i]);
        }
    // Built from the larger magnitude, so that one table serves both ends of the axis whatever
    // their signs.
    const ScaleTable Mas_(std::max(std::fabs(Umax), std::fabs(Umin)));
    // Three cases by sign: no negative voltage, a range that reaches from below zero to zero or
    // above, and all voltages negative. A range from -200 to 0 falls in the second.
    if (Umin >= 0) {
        // Entry 1 is whole, so cutting every candidate leaves it as it is.
        Udvmaxscr_ = Mas_.ceiling(Umax, true);
        Udvminscr_ = Mas_.floorFromTop(Umin, false);
    } else if (Umax >= 0) {
        Udvmaxscr_ = Mas_.ceiling(Umax, false);
        Udvminscr_ = Mas_.negativeCeiling(Umin, false);
    } else {
        Udvmaxscr_ = Mas_.negativeCeiling(Umax, false);
        Udvminscr_ = Mas_.negativeCeiling(Umin, false);
    }
    // Nearly equal voltages can round to the same entry; the lower end then moves one step down so
    // that the axis has a length to map values onto.
    if (Udvminscr_ >= Udvmaxscr_) Udvminscr_ = Mas_.stepBelow(Udvmaxscr_);
}

void RegulationPlot::drawPicture(GraphPainter& screen) {
    auto& g = screen.graphics();
    const auto& r = state_.results;
    const bool fromAngle = variant_ == engine::gsAdjustFromAngle;

    screen.clear();
    screen.SetCol(15);
    screen.titleStyle();
    g.outTextXY(90, 5,
                std::string("Регулировочные хар-ки в функции "_tr) +
                    std::string(fromAngle ? "угла управления"_tr : "напряжения управления"_tr));
    g.outTextXY(90, 15,
                state_.run.Reverse == engine::kTwoSetConverter
                    ? "для двухкомплектного преобразователя"_tr
                    : "для однокомплектного преобразователя"_tr);
    g.outTextXY(20, 5, "U,В"_tr);
    screen.axisLabel(30, str2(Udvmaxscr_, 7, 5, false));
    screen.axisLabel(270, str2(Udvminscr_, 7, 5, false));
    // Empty when the lower bound is exactly 0, since the label at the bottom end already shows it.
    const std::optional<int> zeroY = zeroPixelY(Udvminscr_, Udvmaxscr_);
    if (zeroY) screen.axisLabel(*zeroY - 2, "0");
    std::optional<int> zeroX;
    if (fromAngle) {
        g.outTextXY(50, 280, "0");
        // 180 degrees under its own grid line at x = 500; the unit after the axis end.
        const std::string_view label180 = "180";
        g.outTextXY(valueToPixelX(180, 0, 200, kWidth) - g.textWidth(label180) / 2, 280, label180);
        g.outTextXY(kGridRight + 6, 280, "А, гр"_tr);
    } else {
        g.outTextXY(50, 280, "-20");
        g.outTextXY(540, 280, "20 Uупр, В"_tr);
        zeroX = zeroPixelX(-20, 20, kWidth);
        // The dereference needs no check, because 0 always lies strictly between -20 and 20.
        g.outTextXY(*zeroX - g.textWidth("0") / 2, 280, "0");
    }
    // Comes before the curves, because the panel and grid would otherwise be painted over them.
    screen.drawFrame({.zeroY = zeroY, .zeroX = zeroX});

    const int n = curveCount();
    bool leavesModel = false;
    std::vector<draw::Point> curve;
    for (int k = 1; k <= n; ++k) {
        const int points = pointCount(state_, k);
        curve.clear();
        // With five points, step 1 reads point 5 against the control voltage and point 1 against
        // the angle.
        for (int step = 1; step <= points; ++step) {
            // Against the control voltage the points run from the last one back.
            const int i = fromAngle ? step : points + 1 - step;
            const int x = fromAngle ? valueToPixelX(r.Alfa_[k][i], 0, 200, kWidth)
                                    : valueToPixelX(r.Uynp[k][i], -20, 20, kWidth);
            curve.push_back({x, valueToPixelY(r.Udv[k][i], Udvminscr_, Udvmaxscr_)});
        }
        // Curves k and k + 4 (the mirrored set) share colour and pattern.
        screen.curveStyle(regulationColour(k), (k - 1) % 4 + 1);
        screen.drawCurve(curve);
        // Curves from the fifth on repeat the colours of the first four and get no legend. The
        // rows go upwards, from y = 148 for curve 1 to 76 for curve 4.
        if (k <= 4 && points > 0) {
            std::string text = str2(r.Id[k], 5, 3, true) + std::string(" А"_tr);
            if (engine::curveLeavesModel(state_, k)) {
                text += engine::modelRangeLegendMark();
                leavesModel = true;
            }
            screen.legend(172 - 24 * k, text, false);
        }
    }
    // Written once, in the row at 172 just below the legend of curve 1, and after the loop because
    // it changes the drawing colour.
    if (leavesModel) screen.modelRangeNote(172);
    screen.drawBottom(state_, unit_.SourceData, 10, false);
}

} // namespace tolv::plot
