// The picture files of the largest graph, the two-set regulation plot against the
// control voltage (four currents, each drawn for both sets: 8 curves): its drawing
// recorded once, then replayed as SVG, as PDF and as a PNG four times as wide.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "bench_font.h"
#include "common/default_state.h"
#include "draw/cairo_output.h"
#include "draw/canvas.h"
#include "draw/data_files.h"
#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/scaled_png_writer.h"
#include "engine/factors.h"
#include "engine/regulation.h"
#include "plot/plot_factory.h"

using namespace tolv;
using bench::loadFont;

namespace {

// The regulation run at 100 A against the control voltage, as `tolv regul
// --current 100 --against voltage --two-set` drives it.
engine::State twoSetRun() {
    // The order follows the run: factors, preparation, the load current, the currents derived for
    // the curves, and only then the curves themselves.
    engine::State s = fixtures::defaultState(engine::tcMost);
    engine::CalculateFactors(s);
    engine::prepareRegulationRun(s);
    engine::takeRegulationCurrent(s, "100");
    engine::setRegulationCurrents(s);
    for (int a = 1; a <= s.run.HowValues; ++a) engine::computeRegulationCurve(s, a);
    engine::startGraphChoice(s);
    // Set after startGraphChoice, so that call cannot overwrite the choice of the control voltage
    // as the axis.
    s.run.GraphSelect.sub = engine::gsAdjustFromVoltage;
    // Works on the points of the curves computed above, so it has to come after them.
    for (int a = 1; a <= s.run.HowValues; ++a) engine::writeControlVoltages(s, a);
    s.run.Reverse = 1;
    return s;
}

// Keeps the canvas and the recorded drawing together for the whole program; the file benchmarks
// read only the drawing.
struct Picture {
    draw::Canvas canvas;
    draw::Drawing drawing;
};

// Builds the picture on the first call and hands out the same object afterwards. The callers fetch
// it before their timing loops, so neither the regulation run nor the recording is counted in
// their times.
const Picture& twoSetPicture() {
    static const Picture picture = [] {
        Picture p;
        draw::FontRegistry fonts;
        const int font = loadFont(fonts);
        draw::Graphics graphics(p.canvas, fonts);
        // Recording has to be switched on before anything is drawn, or the drawing would lack the
        // earlier items.
        graphics.record(&p.drawing);
        plot::GraphUnit unit(fonts, font, ".");
        engine::State state = twoSetRun();
        plot::drawGraphOnce(state, unit, graphics, true);
        return p;
    }();
    return picture;
}

// Fixed text for the documents, so every SVG and PDF pass gets identical input and the byte
// counters can be compared between runs.
const draw::DocumentInfo kInfo{"tolv regul", "tolv regul --current 100 --against voltage --two-set",
                               "circuit=bridge shape=cos", "tolv", "2026-01-01T00:00:00"};

// Times drawing the plot with recording on. The regulation run is done once beforehand, so only
// the copy of its state, the drawing and the recording are measured.
void recordDrawing(benchmark::State& bench) {
    draw::FontRegistry fonts;
    const int font = loadFont(fonts);
    const engine::State prototype = twoSetRun();
    plot::GraphUnit unit(fonts, font, ".");
    draw::Canvas canvas;
    std::size_t items = 0;
    for (auto _ : bench) {
        engine::State state = prototype;
        // A new drawing in each pass keeps the items from piling up, so the counter gives the
        // items of one picture.
        draw::Drawing drawing;
        draw::Graphics graphics(canvas, fonts);
        graphics.record(&drawing);
        plot::drawGraphOnce(state, unit, graphics, true);
        items = drawing.items.size();
        benchmark::DoNotOptimize(drawing.items.data());
    }
    bench.counters["items"] = static_cast<double>(items);
}

// Times the replay as SVG, from the shared drawing to the finished bytes in memory; no file is
// written.
void svg(benchmark::State& bench) {
    const Picture& p = twoSetPicture();
    std::size_t size = 0;
    for (auto _ : bench) {
        const auto bytes = draw::renderSvg(p.drawing, draw::Palette::ega(), kInfo);
        if (!bytes) bench.SkipWithError(bytes.why().c_str());
        // The size may be read only from a successful result; a failed one counts as 0.
        size = bytes ? bytes->size() : 0;
    }
    bench.counters["bytes"] = static_cast<double>(size);
}

// The same measurement as for SVG, with the drawing placed on a landscape A4 page.
void pdf(benchmark::State& bench) {
    const Picture& p = twoSetPicture();
    std::size_t size = 0;
    for (auto _ : bench) {
        const auto bytes =
            draw::renderPdf(p.drawing, draw::Palette::ega(), draw::PdfPage::a4Landscape, kInfo);
        if (!bytes) bench.SkipWithError(bytes.why().c_str());
        size = bytes ? bytes->size() : 0;
    }
    bench.counters["bytes"] = static_cast<double>(size);
}

// Times replaying and encoding together. The benchmark's argument is the scale, so 4 gives a PNG
// four times as wide as the drawing.
void pngScaled(benchmark::State& bench) {
    const Picture& p = twoSetPicture();
    const int scale = static_cast<int>(bench.range(0));
    std::size_t size = 0;
    for (auto _ : bench) {
        const auto bytes = draw::encodeScaledPng(p.drawing, draw::Palette::ega(), scale,
                                                 {{"Title", "tolv regul"}});
        if (!bytes) {
            bench.SkipWithError(bytes.why().c_str());
            // Leaves the loop before size is read from a result that holds no bytes.
            break;
        }
        size = bytes->size();
    }
    bench.counters["bytes"] = static_cast<double>(size);
}

// The drawing alone, on one thread.
void imageRowsOnly(benchmark::State& bench) {
    const Picture& p = twoSetPicture();
    const draw::ImageSize size = draw::scaledImageSize(p.drawing, 4);
    // One 32-bit value for each pixel, allocated outside the loop so that only the drawing is
    // timed. The width is multiplied by 4 in the call below because a row's length is given in
    // bytes, which is unrelated to the scale of 4. The cast makes the product of width and height
    // a size_t.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
    for (auto _ : bench) {
        // Timed as it was: a failed drawing is not looked at here.
        static_cast<void>(draw::renderImageRows(p.drawing, draw::Palette::ega(), 4, 0, size.height,
                                                pixels.data(), size.width * 4));
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

BENCHMARK(recordDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(svg)->Unit(benchmark::kMillisecond);
BENCHMARK(pdf)->Unit(benchmark::kMillisecond);
// Wall-clock time is used here, so work spread over several threads shows as the wait a user would
// see. The run at 4 has the same scale as imageRowsOnly, so the two can be set side by side.
BENCHMARK(pngScaled)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(imageRowsOnly)->Unit(benchmark::kMillisecond);
