// Drawing a plot-like picture (frame, panel, grid, five 50-point polylines, twenty
// labels) on the graph canvas, and encoding that picture as PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/png_writer.h"
#include "plot_picture.h"

namespace {

using namespace tolv::draw;
using tolv::bench::drawPlot;
using tolv::bench::fonts;

// Times the drawing alone. The canvas, the graphics object and the font are set up before the
// loop, so each pass draws the same picture over the previous one.
void BM_DrawPlot(benchmark::State& state) {
    int font = 0;
    const FontRegistry& registry = fonts(font);
    // Without the font the labels could not be drawn as intended, so the benchmark reports an
    // error instead of timing a different picture.
    if (font == FontRegistry::kNoFont) {
        state.SkipWithError("alem.chr not found beside the build");
        return;
    }
    Canvas canvas;
    Graphics g(canvas, registry);
    for (auto _ : state) {
        drawPlot(g, font);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_DrawPlot);

// Arguments: bits a pixel, filter (0 none ... 4 Paeth, 5 adaptive), zlib level.
void BM_EncodePlotAsPng(benchmark::State& state) {
    int font = 0;
    const FontRegistry& registry = fonts(font);
    Canvas canvas;
    Graphics g(canvas, registry);
    // Drawn once before the loop, so the timings below hold the encoding only.
    drawPlot(g, font);
    const PngEncoding encoding{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                               static_cast<int>(state.range(2))};
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = PngWriter::encode(canvas, Palette::ega(), {}, encoding);
        if (!png) {
            state.SkipWithError(png.why().c_str());
            return;
        }
        // The picture and the encoding stay the same in every pass, so the size kept from the last
        // one stands for all of them.
        bytes = png->size();
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
// Two depths, four filters and four levels give 2 x 4 x 4 = 32 runs; filters 3 and 4 are left out.
BENCHMARK(BM_EncodePlotAsPng)
    ->ArgNames({"bits", "filter", "level"})
    ->ArgsProduct({{8, 4}, {0, 1, 2, 5}, {1, 3, 6, 9}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
