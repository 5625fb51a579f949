// Each plot drawn once into the canvas: the picture of a full run (five curves of 26
// points, or four regulation curves), in colour and in black and white.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "bench_font.h"
#include "draw/canvas.h"
#include "draw/data_files.h"
#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "engine/parameter_set.h"
#include "plot/plot_factory.h"

using namespace tolv;
using bench::loadFont;

namespace {

// Fills the result arrays with smooth made-up curves instead of running the engine, so the
// benchmark depends only on the plotting. Curves and points are both counted from 1.
engine::State runState(engine::TGraphSelect select) {
    engine::State s;
    engine::SetDefaultValues(s);
    s.factors.Im = 1480;
    s.run.GraphSelect = select;
    s.run.WhatGiven = engine::kGivenAngles;
    // Regulation plots show four curves, the others five. All five are filled below either way;
    // this count says how many belong to the run.
    s.run.HowValues = select.main == engine::gsAdjust ? 4 : 5;
    s.run.Reverse = select.sub == engine::gsAdjustFromVoltage ? 1 : 0;
    auto& r = s.results;
    for (int k = 1; k <= 5; ++k) {
        // Regulation curves get 19 points because their angle grows by 10 degrees a point: point 1
        // is 0 and point 19 is 180.
        r.tmax[k] = select.main == engine::gsAdjust ? 19 : 26;
        r.a_[k] = 20.0 * k;
        for (int i = 1; i <= r.tmax[k]; ++i) {
            // Point 1 is 0 A and point 26 is 1480 A, the value given to Im above, so a 26-point
            // curve spans the full current range.
            const double I = 1480.0 * (i - 1) / 25;
            r.It_[k][i] = I;
            // For curve 1 this starts at 250 * cos(0.3), about 238.8, and drops by 0.05 * 1480 =
            // 74 to about 164.8 at the last point. Higher k starts lower, which keeps the curves
            // apart.
            r.Udv[k][i] = 250 * std::cos(k * 0.3) - 0.05 * I;
            // The limit has no curve index, so each k writes the same line again, rising from -240
            // to -166 over 26 points.
            r.Uogr[i] = -240 + 0.05 * I;
            r.KPD[k][i] = 0.9 - 0.3 * std::exp(-I / 200) - 0.05 * k;
            r.CosFi[k][i] = 0.8, r.Vu[k][i] = 0.95, r.Xi[k][i] = 0.76;
            if (k <= 4) {
                r.Alfa_[k][i] = 10.0 * (i - 1);
                // The control voltage falls from 5 at 0 degrees through -5 at 90 to -15 at 180.
                r.Uynp[k][i] = 10 * std::cos(r.Alfa_[k][i] * M_PI / 180) - 5;
            }
        }
    }
    return s;
}

// Times one plot from a ready state to pixels. Font, canvas and plot unit are shared by all
// passes; the copy of the state is made inside the loop and so is timed.
void drawOnce(benchmark::State& bench, engine::TGraphSelect select, bool colours) {
    draw::FontRegistry fonts;
    const int font = loadFont(fonts);
    if (font == draw::FontRegistry::kNoFont) {
        bench.SkipWithError("alem.chr not found beside the benchmark or one folder up");
        return;
    }
    draw::Canvas canvas;
    draw::Graphics graphics(canvas, fonts);
    plot::GraphUnit unit(fonts, font, ".");
    const engine::State prototype = runState(select);
    for (auto _ : bench) {
        engine::State state = prototype; // the plots change the arrays they draw
        plot::drawGraphOnce(state, unit, graphics, colours);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}

} // namespace

// The external plot has no sub-choice, hence the empty braces.
BENCHMARK_CAPTURE(drawOnce, external, engine::TGraphSelect{engine::gsOut, {}}, true);
BENCHMARK_CAPTURE(drawOnce, external_bw, engine::TGraphSelect{engine::gsOut, {}}, false);
BENCHMARK_CAPTURE(drawOnce, energy_kpd, engine::TGraphSelect{engine::gsEnerg, engine::gsEnergKPD},
                  true);
BENCHMARK_CAPTURE(drawOnce, energy_from_current,
                  engine::TGraphSelect{engine::gsEnerg, engine::gsEnergFromI}, true);
BENCHMARK_CAPTURE(drawOnce, energy_from_voltage,
                  engine::TGraphSelect{engine::gsEnerg, engine::gsEnergFromU}, true);
BENCHMARK_CAPTURE(drawOnce, regulation_angle,
                  engine::TGraphSelect{engine::gsAdjust, engine::gsAdjustFromAngle}, true);
// Choosing the control voltage also makes runState set Reverse to 1, which is what gives this case
// its second set of curves.
BENCHMARK_CAPTURE(drawOnce, regulation_voltage_two_set,
                  engine::TGraphSelect{engine::gsAdjust, engine::gsAdjustFromVoltage}, true);
