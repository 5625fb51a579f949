// The terminal pictures: half blocks of a small known canvas, scaling, sixels.
#include "show/half_block_renderer.h"

#include <gtest/gtest.h>

#include "show/sixel_encoder.h"

namespace tolv::show {
namespace {

// The first row sets the width, so there must be at least one row and none may be longer than the
// first. Values are palette indices, listed as they appear on screen: rows[y][x] becomes pixel (x,
// y).
draw::Canvas fromRows(const std::vector<std::vector<int>>& rows) {
    draw::Canvas canvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            canvas.put(static_cast<int>(x), static_cast<int>(y),
                       static_cast<std::uint8_t>(rows[y][x]));
    return canvas;
}

TEST(HalfBlockRenderer, SmallCanvasGivesOneHalfBlockPerTwoPixelsWithTheirColours) {
    const draw::Canvas canvas = fromRows({{15, 1, 1}, {0, 1, 4}, {14, 14, 14}, {2, 2, 0}});
    // The upper pixel is the foreground and the lower one the background, so 15 over 0 gives
    // 97;40. Only what changes is sent: 1 over 4 after 1 over 1 needs just 41, and the second 14
    // over 2 needs no escape at all. The reset ending each row clears both colours, so the next
    // row must state them again.
    const std::string expected = "\x1b[1;1H"
                                 "\x1b[97;40m\u2580"
                                 "\x1b[34;44m\u2580"
                                 "\x1b[41m\u2580"
                                 "\x1b[0m"
                                 "\x1b[2;1H"
                                 "\x1b[93;42m\u2580"
                                 "\u2580"
                                 "\x1b[40m\u2580"
                                 "\x1b[0m";
    EXPECT_EQ(HalfBlockRenderer::render(canvas, draw::Palette::ega(), 3, 2,
                                        HalfBlockRenderer::Colours::ansi16),
              expected);
}

TEST(HalfBlockRenderer, PictureIsCentredAndAnOddLastRowHasABlackLowerHalf) {
    // Two pixels by one take two columns and one text row. In 6 x 3 cells that leaves (6 - 2) / 2
    // = 2 columns on the left and one row above, hence the cursor at 2;3, counted from 1.
    const draw::Canvas canvas = fromRows({{12, 12}});
    EXPECT_EQ(HalfBlockRenderer::render(canvas, draw::Palette::ega(), 6, 3,
                                        HalfBlockRenderer::Colours::ansi16),
              "\x1b[2;3H\x1b[91;40m\u2580\u2580\x1b[0m");
}

TEST(HalfBlockRenderer, TwoHundredFiftySixColoursTakeTheNearestEntry) {
    const auto palette = draw::Palette::ega();
    using C = HalfBlockRenderer::Colours;
    // Entry 130 is 16 + 36 * 3 + 6 * 1 + 0 in the colour cube, which is 175, 95, 0, close to the
    // EGA brown 170, 85, 0. The flag selects the background, so 38 becomes 48.
    EXPECT_EQ(HalfBlockRenderer::colourParameter(6, false, palette, C::xterm256), "38;5;130");
    EXPECT_EQ(HalfBlockRenderer::colourParameter(8, true, palette, C::xterm256), "48;5;240");
    EXPECT_EQ(HalfBlockRenderer::colourParameter(15, false, palette, C::xterm256), "38;5;231");
    EXPECT_EQ(HalfBlockRenderer::colourParameter(6, false, palette, C::ansi16), "33");
}

// Shrunk to an 80 x 25 terminal, the grid lines of a plot still show.
TEST(HalfBlockRenderer, FitKeepsTheAspectAndThinLines) {
    draw::Canvas canvas;
    canvas.fillRect(53, 35, 550, 277, 8);
    canvas.fillRect(51, 100, 550, 100, 15); // a horizontal grid line
    canvas.fillRect(300, 34, 300, 279, 14); // a vertical one
    // 80 x 50 is 25 text rows of two half blocks. Width limits the scale to 1/8, and 350 / 8 is
    // cut to 43. Neither line lies on the first pixel of its 8-pixel block (column 300 is in 296
    // to 303), so taking that pixel alone would lose it.
    const draw::Canvas small = HalfBlockRenderer::fit(canvas, 80, 50);
    EXPECT_EQ(small.width(), 80);
    EXPECT_EQ(small.height(), 43);
    const int row = 100 * 43 / 350, column = 300 * 80 / 640;
    EXPECT_EQ(small.at(20, row), 15);
    EXPECT_EQ(small.at(60, row), 15);
    EXPECT_EQ(small.at(column, 20), 14);
    EXPECT_EQ(small.at(20, row + 3), 8); // the panel around the lines
    EXPECT_EQ(small.at(2, 2), 0);
    // A canvas that fits is not scaled at all.
    EXPECT_EQ(HalfBlockRenderer::fit(canvas, 700, 400), canvas);
}

TEST(SixelEncoder, EncodesBandsColourByColourWithRunLengths) {
    const std::string header = "\x1bPq\"1;1;";
    std::string palette;
    const draw::Palette ega = draw::Palette::ega();
    for (int c = 0; c < 16; ++c) {
        const draw::Rgb& rgb = ega[c];
        // Sixel colour channels are percentages. Multiplying before the integer division matters:
        // 170 * 100 / 255 is 66, while 170 / 255 would be 0. All 16 colours are defined, even
        // those the picture does not use.
        palette += "#" + std::to_string(c) + ";2;" + std::to_string(rgb.red * 100 / 255) + ";" +
                   std::to_string(rgb.green * 100 / 255) + ";" +
                   std::to_string(rgb.blue * 100 / 255);
    }
    // A sixel character is 63 plus a bit for each of six rows, the top row being bit 0. Colour 0
    // skips column 0 with ? and sets column 1 with @; $ returns to the left edge for colour 1,
    // whose empty tail is left out.
    EXPECT_EQ(SixelEncoder::encode(fromRows({{1, 0}}), draw::Palette::ega()),
              header + "2;1" + palette + "#0?@$#1@-\x1b\\");
    draw::Canvas row(10, 1);
    row.fillRect(0, 0, 9, 0, 2);
    EXPECT_EQ(SixelEncoder::encode(row, draw::Palette::ega()),
              header + "10;1" + palette + "#2!10@-\x1b\\");
    // Seven rows: two bands; a scale of 2 doubles both directions.
    draw::Canvas tall(1, 7);
    // Rows 0 to 5 set all six bits, 63 + 63 = 126 or ~, and row 6 is the top bit of the second
    // band.
    tall.put(0, 6, 3);
    EXPECT_EQ(SixelEncoder::encode(tall, draw::Palette::ega()),
              header + "1;7" + palette + "#0~-#3@-\x1b\\");
    // The one pixel becomes 2 x 2, so each column has bits 0 and 1 set: 63 + 3 is B. A run of two
    // stays written out, as !2B would be longer.
    EXPECT_EQ(SixelEncoder::encode(fromRows({{5}}), draw::Palette::ega(), 2),
              header + "2;2" + palette + "#5BB-\x1b\\");
}

} // namespace
} // namespace tolv::show
