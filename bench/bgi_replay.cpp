// A key on the graph screen draws the plot again and shows it: with the recorded
// drawing replayed at the shown size, a frame is the replay plus the encoding for the
// display. Plot-like drawing (frame, panel, grid, five 50-point curves, twenty labels)
// at 2x and 3x the screen's width in the 4:3 shape, and at 448 x 336 (80 x 25 cells of
// an 8-point font).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/replayed_picture.h"
#include "show/kitty_encoder.h"
#include "show/sixel_encoder.h"

namespace {

using namespace tolv::bgi;

const FontRegistry& fonts(int& font) {
    static FontRegistry registry;
    static int number = [] {
        const auto dir = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        return registry.registerFile(dir / "alem.chr").font;
    }();
    font = number;
    return registry;
}

// The plot's drawing, recorded.
const Drawing& plotDrawing() {
    static const Drawing drawing = [] {
        int font = 0;
        const FontRegistry& registry = fonts(font);
        Canvas canvas;
        Drawing d;
        Graphics g(canvas, registry);
        g.record(&d);
        g.clearDevice();
        g.setTextStyle(font, TextDirection::horizontal, 0);
        g.setUserCharSize(12, 7, 6, 5);
        g.setColor(2);
        g.outTextXY(90, 5, "Energy characteristics  KPD=f(I)");
        g.setTextStyle(font, TextDirection::horizontal, 5);
        g.setFillStyle(FillStyle::solid, 15);
        g.bar(51, 10, 52, 279);
        g.bar(51, 278, 600, 279);
        g.setFillStyle(FillStyle::solid, 8);
        g.bar(53, 35, 550, 277);
        g.setColor(15);
        for (double c = 54.545; c < 275.454; c += 24.545)
            g.line(51, static_cast<int>(c) - 20, 550, static_cast<int>(c) - 20);
        for (int c = 120; c <= 570; c += 50) g.line(c - 20, 34, c - 20, 279);
        for (int k = 1; k <= 5; ++k) {
            g.setColor(static_cast<std::uint8_t>(k + 8));
            for (int i = 0; i < 50; ++i) {
                const int x = 52 + i * 10;
                const int y =
                    static_cast<int>(278 - 240 * (1 - std::exp(-i / (3.0 * k))) * (1 - 0.1 * k));
                if (i == 0)
                    g.moveTo(x, y);
                else
                    g.lineTo(x, y);
            }
        }
        for (int label = 0; label < 20; ++label)
            g.outTextXY(label < 10 ? 560 : 30, 30 + 12 * (label % 10), "123.45 deg");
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
            replayInPalette(plotDrawing(), Palette::ega(), size), Palette::ega()));
}
BENCHMARK(BM_SixelFrame)->Arg(448)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

// A whole kitty frame: replay and encoding.
void BM_KittyFrame(benchmark::State& state) {
    const PixelSize size = sizeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            KittyEncoder::encode(replaySmooth(plotDrawing(), Palette::ega(), size)));
}
BENCHMARK(BM_KittyFrame)->Arg(448)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

} // namespace
