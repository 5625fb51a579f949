/*
 * Draws efficiency, cos F, Nu and X from state_.results against current or load voltage. prepare()
 * has to run first: it sets the horizontal bounds from the largest current or voltage, and
 * drawPicture() maps points by dividing by their difference. horizontal() and vertical() pick the
 * result array and row for the variant, so one loop serves all three. Drawing also changes shared
 * state, since variants 2 and 3 overwrite run.HowValues.
 */
#include "plot/energy_plot.h"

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

using engine::fixedText;
using engine::str2;
using namespace text::literals;

namespace {

// With the left edge at x = 52, the upper bound falls on x = 550; zero on the symmetric voltage
// axis falls on 52 + 249 = 301.
constexpr double kWidth = 498;
std::string_view kTitle() {
    return "Энергетические характеристики  "_tr;
}

} // namespace

void EnergyPlot::prepare() {
    const double Im = state_.factors.Im;
    const double U = state_.results.Udv[1][1]; // the first point has the highest voltage
    // The voltage counts only in the variant that puts it on the axis; in the others it has no say
    // in the current scale.
    Mas_ = ScaleTable(std::max(std::fabs(Im), variant_ == engine::gsEnergFromU ? std::fabs(U) : 0));
    Itmin_ = 0;
    KPDMin_ = 0;
    KPDMax_ = 1;
    if (variant_ != engine::gsEnergFromU) {
        Itmax_ = Mas_.ceiling(Im, false);
        return;
    }
    // Symmetric about zero, starting from the second entry; a highest voltage of 0 or
    // less would leave no range at all, so it gets the first entry, -1 ... 1 V.
    Udvmaxscr_ = 0;
    Udvminscr_ = 0;
    int index = 1;
    // Entries count from 1 and the index is raised before it is read, so a positive U starts at
    // entry 2 even if entry 1 would hold it. When the entries run out, the last one stays as the
    // bound.
    while (U > Udvmaxscr_ && index < Mas_.count()) {
        ++index;
        Udvmaxscr_ = Mas_[index];
        Udvminscr_ = -Udvmaxscr_;
    }
    if (Udvmaxscr_ <= 0) {
        Udvmaxscr_ = Mas_[1];
        Udvminscr_ = -Udvmaxscr_;
    }
}

double EnergyPlot::horizontal(int k, int i) const {
    const auto& r = state_.results;
    switch (variant_) {
    case engine::gsEnergKPD:
        return r.It_[k][i];
    case engine::gsEnergFromI:
        return r.It_[1][i];
    default:
        return r.Udv[1][i];
    }
}

// Here k is a run curve in variant 1 but a quantity in the others, taken from row 1; horizontal()
// ignores k there, as the four curves share one run.
double EnergyPlot::vertical(int k, int i) const {
    const auto& r = state_.results;
    if (variant_ == engine::gsEnergKPD) return r.KPD[k][i];
    switch (k) {
    case 1:
        return r.KPD[1][i];
    case 2:
        return r.CosFi[1][i];
    case 3:
        return r.Vu[1][i];
    default:
        return r.Xi[1][i];
    }
}

void EnergyPlot::drawPicture(GraphPainter& screen) {
    auto& g = screen.graphics();
    auto& run = state_.run;
    const auto& r = state_.results;
    const bool fromU = variant_ == engine::gsEnergFromU;

    screen.clear();
    screen.SetCol(2);
    screen.titleStyle();
    g.moveTo(90, 5);
    g.outText(kTitle());
    if (variant_ == engine::gsEnergKPD) {
        g.outText("КПД=f(I)"_tr);
    } else if (variant_ == engine::gsEnergFromI) {
        g.outText("КПД, cosF, Nu, X =f(I)"_tr);
        g.moveTo(90, 15);
        g.outText("при A="_tr);
        g.outText(fixedText(r.a_[1], 6, 2));
        g.outText(" гр."_tr);
    } else {
        g.outText("КПД, cosF, Nu, X =f(U)"_tr);
        g.moveTo(90, 15);
        g.outText("при Iэ="_tr);
        g.outText(fixedText(run.Idz, 6, 2));
        g.outText(" А."_tr);
    }

    screen.labelStyle();
    const std::optional<int> zeroX =
        fromU ? zeroPixelX(Udvminscr_, Udvmaxscr_, kWidth) : std::nullopt;
    screen.drawFrame({.zeroY = std::nullopt, .zeroX = zeroX});
    screen.SetCol(15);
    screen.axisLabel(30, str2(KPDMax_, 4, 2, false));
    screen.axisLabel(270, str2(KPDMin_, 4, 2, false));
    if (!fromU) {
        if (variant_ == engine::gsEnergKPD) g.outTextXY(20, 5, "КПД"_tr);
        g.outTextXY(30, 280, str2(Itmin_, 7, 5, false));
        g.outTextXY(520, 280, str2(Itmax_, 7, 5, false));
    } else {
        g.outTextXY(30, 280, str2(Udvminscr_, 7, 5, false));
        g.outTextXY(520, 280, str2(Udvmaxscr_, 7, 5, false));
        if (zeroX) g.outTextXY(*zeroX - g.textWidth("0") / 2, 280, "0");
        g.outTextXY(585, 280, "U,В"_tr);
    }
    if (variant_ != engine::gsEnergKPD) run.HowValues = 4;

    // Variant 1 reads the current rows of its curves; there are five of them.
    const int curves = variant_ == engine::gsEnergKPD ? std::min<int>(run.HowValues, 5) : 4;
    // Indexed by k - 1, which stays within the four names because variants 2 and 3 draw exactly
    // four curves; variant 1 labels its curves by angle instead.
    const std::string_view kNames[] = {" КПД "_tr, "cos F", "  Nu ", "  X  "};
    std::vector<draw::Point> curve;
    bool leavesModel = false;
    for (int k = 1; k <= curves; ++k) {
        const int points = pointCount(state_, variant_ == engine::gsEnergKPD ? k : 1);
        curve.clear();
        for (int step = 1; step <= points; ++step) {
            // Against the voltage the points run from the last (most negative) upward.
            const int i = fromU ? points + 1 - step : step;
            curve.push_back(
                fromU ? draw::Point{valueToPixelX(horizontal(k, i), Udvminscr_, Udvmaxscr_, kWidth),
                                    valueToPixelY(vertical(k, i), KPDMin_, KPDMax_)}
                      : draw::Point{valueToPixelX(horizontal(k, i), Itmin_, Itmax_, kWidth),
                                    valueToPixelY(vertical(k, i), KPDMin_, KPDMax_)});
        }
        // A curve without points (a skipped value, an empty run) has no legend.
        if (points == 0) continue;
        screen.curveColour(k);
        screen.drawCurve(curve);
        std::string text = variant_ == engine::gsEnergKPD
                               ? str2(r.a_[k], 5, 4, false) + std::string("гр"_tr)
                               : std::string(kNames[k - 1]);
        // Each angle is a run curve of its own, so the mark goes on the legends concerned;
        // variants 2 and 3 get the note alone.
        if (variant_ == engine::gsEnergKPD && engine::curveLeavesModel(state_, k)) {
            text += engine::modelRangeLegendMark();
            leavesModel = true;
        }
        // Rows are 24 pixels apart: curve 1 at y = 124, curve 4 at 196, and with four curves the
        // note at 220. A skipped curve leaves its row empty.
        screen.legend(100 + 24 * k, text, !fromU);
    }
    // The factors of the other variants are those of one run curve.
    if (variant_ != engine::gsEnergKPD && engine::curveLeavesModel(state_, 1)) leavesModel = true;
    if (leavesModel) screen.modelRangeNote(100 + 24 * (curves + 1));
    screen.drawBottom(state_, unit_.SourceData, 10, false);
}

} // namespace tolv::plot
