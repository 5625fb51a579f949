// A key on the graph screen draws the plot again and shows it: with the recorded
// drawing replayed at the shown size, a frame is the replay plus the encoding for the
// display. The plot-like drawing of plot_picture.h at 2x and 3x the screen's width in
// the 4:3 shape, and at 448 x 336 (80 x 25 cells of an 8-point font).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/replayed_picture.h"
#include "plot_picture.h"
#include "show/kitty_encoder.h"
#include "show/sixel_encoder.h"

namespace {

using namespace tolv::draw;
using namespace tolv::show;
using tolv::bench::drawPlot;
using tolv::bench::fonts;

// The plot's drawing, recorded.
const Drawing& plotDrawing() {
    static const Drawing drawing = [] {
        int font = 0;
        const FontRegistry& registry = fonts(font);
        Canvas canvas;
        Drawing d;
        Graphics g(canvas, registry);
        g.record(&d);
        drawPlot(g, font);
        return d;
    }();
    return drawing;
}

PixelSize sizeOf(int width) {
    return {width, width * 3 / 4};
}

// Anti-aliased, as kitty and the SDL window draw it.
void BM_ReplaySmooth(benchmark::State& state) {
    const PixelSize size = sizeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(replaySmooth(plotDrawing(), Palette::ega(), size));
}
BENCHMARK(BM_ReplaySmooth)->Arg(448)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

// In the palette's colours, as sixel draws it.
void BM_ReplayInPalette(benchmark::State& state) {
    const PixelSize size = sizeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(replayInPalette(plotDrawing(), Palette::ega(), size));
}
BENCHMARK(BM_ReplayInPalette)->Arg(448)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

// A whole sixel frame: replay and encoding.
void BM_SixelFrame(benchmark::State& state) {
    const PixelSize size = sizeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SixelEncoder::encode(
            *replayInPalette(plotDrawing(), Palette::ega(), size), Palette::ega()));
}
BENCHMARK(BM_SixelFrame)->Arg(448)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

// A whole kitty frame: replay and encoding.
void BM_KittyFrame(benchmark::State& state) {
    const PixelSize size = sizeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            KittyEncoder::encode(*replaySmooth(plotDrawing(), Palette::ega(), size)));
}
BENCHMARK(BM_KittyFrame)->Arg(448)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

} // namespace
