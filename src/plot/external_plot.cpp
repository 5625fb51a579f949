/*
 * Plots load voltage against current for up to five curves plus the limiting one, which is stored
 * as an extra row of the shared results so that the same loops handle it. prepare() must come
 * first: it builds that row, picks both axis ranges and resets the horizontal zoom. The plus and
 * minus keys only move DecScaleIndex_ and ask for a redraw; drawPicture() then derives Itmax_ from
 * it.
 */
#include "plot/external_plot.h"

#include <algorithm>
#include <cmath>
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

constexpr double kWidth = 496;

} // namespace

int ExternalPlot::curveCount() const {
    // The currents have five rows and the limiting curve takes the row after the last.
    return std::clamp<int>(state_.run.HowValues, 0, 5);
}

void ExternalPlot::prepare() {
    auto& r = state_.results;
    const int n = curveCount();
    if (n >= 1) {
        // Row n + 1 of Udv is overwritten with the limiting voltages, and tmax is copied along
        // with it from the last curve. As n is at least 1 here, row 1 is never touched.
        for (int i = 1; i <= pointCount(state_, n); ++i) r.Udv[n + 1][i] = r.Uogr[i];
        r.tmax[n + 1] = r.tmax[n];
    }

    // The extreme voltages over every curve and the limiting one.
    double Umax = r.Udv[1][1], Umin = r.Udv[1][1];
    for (int k = 1; k <= n + 1; ++k)
        for (int i = 1; i <= pointCount(state_, k); ++i) {
            Umax = std::max(Umax, r.Udv[k][i]);
            Umin = std::min(Umin, r.Udv[k][i]);
        }

    const double Im = state_.factors.Im;
    Mas_ = ScaleTable(std::max({std::fabs(Im), std::fabs(Umax), std::fabs(Umin)}));
    Itmin_ = 0;
    OriginScaleIndex_ = Mas_.ceilingIndex(Im, false);
    Itmax_ = Mas_[OriginScaleIndex_];
    DecScaleIndex_ = 0;

    // The signs pick the rounding: -50 ... 120 V takes this branch, 20 ... 120 V the next, and
    // -120 ... -20 V the last.
    if (Umin < 0 && Umax >= 0) {
        Udvmaxscr_ = Mas_.ceiling(Umax, true);
        Udvminscr_ = Mas_.negativeCeiling(Umin, true);
    } else if (Umin >= 0) {
        Udvmaxscr_ = Mas_.ceiling(Umax, true);
        Udvminscr_ = Mas_.floorFromTop(Umin, true);
    } else {
        Udvmaxscr_ = Mas_.negativeCeiling(Umax, true);
        Udvminscr_ = Mas_.negativeCeiling(Umin, true);
    }
    // Equal bounds would make valueToPixelY divide by zero.
    if (Udvminscr_ >= Udvmaxscr_) Udvminscr_ = Mas_.stepBelow(Udvmaxscr_);
}

void ExternalPlot::drawPicture(GraphPainter& screen) {
    auto& g = screen.graphics();
    const auto& r = state_.results;
    screen.clear();
    screen.SetCol(2);
    screen.titleStyle();
    g.outTextXY(90, 5, "Внешние и ограничительная характеристики"_tr);

    screen.labelStyle();
    screen.SetCol(15);
    g.outTextXY(585, 285, "I,A");
    g.outTextXY(20, 5, "U,В"_tr);
    screen.axisLabel(25, str2(Udvmaxscr_, 7, 5, false));
    screen.axisLabel(260, str2(Udvminscr_, 7, 5, false));
    g.outTextXY(30, 280, str2(Itmin_, 7, 5, false));
    // Must precede the current labels and the mapping, which use the zoomed bound: origin index 6
    // with two steps of zoom gives entry 4.
    Itmax_ = Mas_[OriginScaleIndex_ - DecScaleIndex_];
    g.outTextXY(520, 280, str2(Itmax_, 7, 5, false));
    g.outTextXY(280, 280, str2((Itmax_ - Itmin_) / 2, 8, 5, false));

    screen.drawFrame({});

    const int n = curveCount();
    draw::Point& previous = unit_.outPrevious;
    std::vector<draw::Point> curve;
    bool leavesModel = false;
    for (int k = 1; n >= 1 && k <= n + 1; ++k) {
        // The limiting row has voltages only and borrows the currents of the last curve: with n =
        // 3, k = 4 pairs Udv[4] with It_[3].
        const int currentRow = k <= n ? k : n;
        const int points = pointCount(state_, k);
        curve.clear();
        for (int i = 1; i <= points; ++i) {
            draw::Point p{valueToPixelX(r.It_[currentRow][i], Itmin_, Itmax_, kWidth),
                          valueToPixelY(r.Udv[k][i], Udvminscr_, Udvmaxscr_)};
            // Beyond the panel the curve stays at its last point inside it.
            if (p.x > MaxX) p = previous;
            curve.push_back(p);
            previous = p;
        }
        // A curve without points (a skipped value) has no legend and no leader.
        if (points == 0) continue;
        screen.curveColour(k);
        screen.drawCurve(curve);
        if (k <= n) {
            // With given voltages the legends run down from y = 124 to at most 220, otherwise up
            // from 126 to at least 30, so both stay clear of the limiting curve's legend at 250.
            const int y =
                state_.run.WhatGiven == engine::kGivenVoltages ? 100 + 24 * k : 150 - 24 * k;
            std::string text = str2(r.a_[k], 5, 4, false) + std::string("гр"_tr);
            if (engine::curveLeavesModel(state_, k)) {
                text += engine::modelRangeLegendMark();
                leavesModel = true;
            }
            screen.legend(y, text, true);
        } else {
            screen.legend(250, " О.Х."_tr, true);
        }
    }
    if (leavesModel) screen.modelRangeNote(266);
    screen.drawBottom(state_, unit_.SourceData, 100, true);
}

std::string ExternalPlot::keyHelp() const {
    return std::string(
        "F5 - ч/б режим, F6 - цветной режим, +/- - масштаб по оси Ox, ENTER - продолжение"_tr);
}

KeyEffect ExternalPlot::handleKey(int code) {
    if (code == draw::key::plus) {
        // Stops at table entry 1: with origin index 6, DecScaleIndex_ ends at 5 and 6 - 5 = 1.
        if (OriginScaleIndex_ - 1 > DecScaleIndex_) ++DecScaleIndex_;
        return KeyEffect::redraw;
    }
    if (code == draw::key::minus) {
        if (DecScaleIndex_ > 0) --DecScaleIndex_;
        return KeyEffect::redraw;
    }
    return Plot::handleKey(code);
}

} // namespace tolv::plot
