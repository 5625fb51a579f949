// The drawing a Graphics object records, and its replay on a scaled cairo picture:
// every pixel the canvas sets falls, scaled, where the replay puts the same colour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "draw/cairo_output.h"
#include "draw/graphics.h"
#include "draw/palette.h"
#include "test_files.h"
#include "text/literal.h"

namespace tolv::draw {
namespace {

using namespace text::literals;

// Each test draws through one Graphics object, which sets pixels on the canvas and records the
// same calls into the drawing. The replay then renders that drawing at a whole-number scale, and
// the tests compare its pixels with the canvas, or look at the recorded items directly. Recording
// starts in the constructor, so whatever a test draws is in the drawing until it stops the
// recording. Colours on the two sides meet as 24-bit RGB, the canvas index going through the EGA
// palette.
class DrawingReplay : public ::testing::Test {
protected:
    DrawingReplay() {
        // A font that fails to register leaves kNoFont here rather than failing every test; the
        // text test asserts on it before drawing.
        font = fonts.registerFile(testing::fontPath()).valueOr(FontRegistry::kNoFont);
        g.record(&drawing);
    }

    // The replay `scale` times as wide, whole.
    std::vector<std::uint32_t> replay(int scale) {
        const ImageSize size = scaledImageSize(drawing, scale);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
        // The last argument is the row stride in bytes, four per pixel: 1280 pixels at scale 2
        // give 5120.
        const auto drawn = renderImageRows(drawing, Palette::ega(), scale, 0, size.height,
                                           pixels.data(), size.width * 4);
        EXPECT_TRUE(drawn) << drawn.why();
        return pixels;
    }

    // The replayed colour inside canvas pixel (x, y): the first image row and column
    // wholly inside it (there is one from scale 2 on).
    static std::uint32_t at(const std::vector<std::uint32_t>& image, int scale, int x, int y) {
        // Columns grow by the whole factor, but 350 canvas rows spread over 480 * scale image
        // rows, about 2.743 each at scale 2.
        const double rowsPerPixel = 480.0 * scale / 350;
        const int col = x * scale;
        // Canvas row 1 at scale 2 starts at 2.743, so image row 3 is the first wholly inside it.
        // The small subtraction keeps an exact boundary, such as row 35 at 96, from being rounded
        // up to 97 by floating-point error.
        const int row = static_cast<int>(std::ceil(y * rowsPerPixel - 1e-9));
        // The mask drops the top byte, which rgbOf leaves zero.
        return image[static_cast<std::size_t>(row) * 640 * scale + col] & 0xFFFFFF;
    }

    static std::uint32_t rgbOf(std::uint8_t colour) {
        static constexpr Palette kEga = Palette::ega();
        const Rgb& c = kEga[colour];
        return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }

    // Graphics is bound to the canvas and the fonts, so both must be declared before it.
    Canvas canvas;
    FontRegistry fonts;
    Graphics g{canvas, fonts};
    Drawing drawing;
    int font = FontRegistry::kNoFont;
};

TEST_F(DrawingReplay, EveryPrimitiveIsRecordedWithTheStateItWasDrawnIn) {
    g.clearDevice();
    g.setColor(12);
    g.setLineStyle(LineStyle::userPattern, 0xE0E0);
    g.line(1, 2, 30, 4);
    g.moveTo(5, 6);
    g.lineTo(40, 50);
    g.setFillStyle(FillStyle::solid, 8);
    g.bar(53, 35, 550, 277);
    // Only the clear, the two lines and the bar make items; the style setters and moveTo add none,
    // and lineTo is stored as a line from the position moveTo set.
    ASSERT_EQ(drawing.items.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<DrawnClear>(drawing.items[0]));
    const auto& first = std::get<DrawnLine>(drawing.items[1]);
    EXPECT_EQ((std::array{first.x1, first.y1, first.x2, first.y2}), (std::array{1, 2, 30, 4}));
    EXPECT_EQ(first.colour, 12);
    EXPECT_EQ(first.pattern, 0xE0E0);
    const auto& second = std::get<DrawnLine>(drawing.items[2]);
    EXPECT_EQ((std::array{second.x1, second.y1, second.x2, second.y2}), (std::array{5, 6, 40, 50}));
    const auto& bar = std::get<DrawnBar>(drawing.items[3]);
    EXPECT_EQ((std::array{bar.left, bar.top, bar.right, bar.bottom}),
              (std::array{53, 35, 550, 277}));
    EXPECT_EQ(bar.colour, 8);

    g.record(nullptr);
    g.line(0, 0, 10, 10);
    EXPECT_EQ(drawing.items.size(), 4u) << "nothing is recorded once recording stops";
}

TEST_F(DrawingReplay, TextStrokesLieOnThePixelsTheCanvasSets) {
    ASSERT_NE(font, FontRegistry::kNoFont);
    g.setColor(14);
    g.setTextStyle(font, TextDirection::horizontal, 0);
    g.setUserCharSize(12, 7, 6, 5);
    g.outTextXY(90, 5, "Ток, А 0.5"_866);
    int points = 0;
    for (const DrawnItem& item : drawing.items) {
        const auto& stroke = std::get<DrawnStroke>(item);
        EXPECT_EQ(stroke.colour, 14);
        for (const auto& p : stroke.points) {
            ++points;
            // Stroke points are fractional canvas coordinates, so rounding down gives the pixel
            // that holds them.
            const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
            EXPECT_EQ(canvas.at(x, y), 14) << p.x << ", " << p.y;
        }
    }
    // Without a minimum, a drawing with no strokes would pass the loop unchecked.
    EXPECT_GT(points, 40);
}

// Horizontal and vertical lines and bars cover whole pixels, so the inside of every
// pixel of the canvas has exactly its colour in the replay, patterns included; end
// points far outside keep the pattern's phase.
TEST_F(DrawingReplay, PixelsHaveTheCanvasColoursAtEveryScale) {
    struct Line {
        int x1, y1, x2, y2;
        std::uint16_t pattern;
        std::uint8_t colour;
    } lines[] = {
        {51, 34, 550, 34, 0xFFFF, 15},    {100, 60, 300, 60, 0xE0E0, 12},
        {300, 70, 100, 70, 0x0F0F, 13},   {120, 80, 420, 80, 0x8001, 10},
        {140, 90, 400, 90, 0xAAAA, 9},    {-1000003, 100, 1000000, 100, 0xE0E0, 14},
        {450, 5, 450, 300, 0xF00F, 11},   {460, -777777, 460, 340, 0xCCCC, 12},
        {470, 200, 470, 200, 0x8000, 15},
    };
    g.clearDevice();
    g.setFillStyle(FillStyle::solid, 8);
    g.bar(53, 110, 550, 277);
    g.setFillStyle(FillStyle::solid, 15);
    g.bar(51, 10, 52, 279);
    for (const Line& l : lines) {
        g.setColor(l.colour);
        g.setLineStyle(LineStyle::userPattern, l.pattern);
        g.line(l.x1, l.y1, l.x2, l.y2);
    }
    // A dashed polyline goes on with its pattern around the corners; a clip rectangle
    // cuts lines and bars as on the canvas.
    const Point corners[] = {{60, 300}, {77, 300}, {77, 320}, {200, 320}, {200, 305}};
    g.setColor(14);
    g.setLineStyle(LineStyle::dashDot);
    g.polyline(corners);
    // The clip cuts the bar below to columns 400 to 420 and rows 310 to 330.
    g.setClip({300, 290, 420, 330});
    g.setColor(10);
    g.setLineStyle(LineStyle::dotted);
    g.line(250, 300, 500, 300);
    g.line(350, 250, 350, 345);
    g.setFillStyle(FillStyle::solid, 5);
    g.bar(400, 310, 600, 340);
    g.clearClip();
    // Row 335 lies below the old clip, so this line would vanish from a replay that kept clipping.
    g.line(250, 335, 500, 335);
    // Scale 1 is left out: at 1.37 image rows per canvas row, some pixels have no image row wholly
    // inside.
    for (int scale : {2, 3, 4}) {
        const auto image = replay(scale);
        // Every mismatch is counted, but only the first five are printed.
        int mismatches = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                if (at(image, scale, x, y) != rgbOf(canvas.at(x, y)) && ++mismatches <= 5)
                    ADD_FAILURE() << "scale " << scale << ": pixel " << x << ", " << y << " is "
                                  << std::hex << at(image, scale, x, y) << " in the replay, "
                                  << rgbOf(canvas.at(x, y)) << " on the canvas";
        EXPECT_EQ(mismatches, 0) << "scale " << scale;
    }
}

TEST_F(DrawingReplay, BandsDrawnApartMakeTheWholePicture) {
    g.clearDevice();
    g.setColor(13);
    g.line(0, 0, 639, 349);
    g.line(639, 0, 0, 349);
    const auto whole = replay(2);
    const ImageSize size = scaledImageSize(drawing, 2);
    std::vector<std::uint32_t> banded(whole.size());
    // At scale 2 the 960 rows make nine bands of 97 and a last one of 87, so seams fall inside
    // canvas pixels.
    for (int top = 0; top < size.height; top += 97) {
        const int rows = std::min(97, size.height - top);
        // The start offset counts pixels while the stride counts bytes.
        const auto drawn = renderImageRows(
            drawing, Palette::ega(), 2, top, rows,
            banded.data() + static_cast<std::size_t>(top) * size.width, size.width * 4);
        ASSERT_TRUE(drawn) << drawn.why();
    }
    // All 32 bits are compared here, unmasked, so blended edge pixels must also agree across the
    // seams.
    EXPECT_EQ(banded, whole);
}

} // namespace
} // namespace tolv::draw
