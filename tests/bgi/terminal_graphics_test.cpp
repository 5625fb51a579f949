// What the terminal backends learn from a terminal's answers and how they size and
// place the picture from it.
#include <gtest/gtest.h>

#include "bgi/kitty_encoder.h"
#include "bgi/picture_fit.h"
#include "bgi/terminal_answers.h"
#include "bgi/terminal_display.h"

namespace tolv::bgi {
namespace {

TEST(TerminalAnswers, FoundWhereverTheyStandWithTheKeysKeptApart) {
    // The bytes are what the terminal sent; rest is what must be left once the answers are taken
    // out, so that typed keys are not lost.
    struct Case {
        const char* name;
        std::string bytes;
        bool complete, sixel, kitty;
        std::optional<PixelSize> window, limit;
        std::string rest;
    } cases[] = {
        {"xterm vt340", "\x1b[?2;0;1000;1000S\x1b[4;804;1404t\x1b[?63;1;2;4;6;9;15;22c", true, true,
         false, PixelSize{1404, 804}, PixelSize{1000, 1000}, ""},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;700;1200t\x1b[?62;c", true, false, true,
         PixelSize{1200, 700}, std::nullopt, ""},
        {"refused sixel size, key typed between", "\x1b[?2;3;0S\x1b[15~\x1b[?1;2c", true, false,
         false, std::nullopt, std::nullopt, "\x1b[15~"},
        {"no answer yet", "\r\x1b[4;804;14", false, false, false, std::nullopt, std::nullopt,
         "\r\x1b[4;804;14"},
        {"kitty error", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;4c", true, true, false,
         std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window answer gives the height first: 4;804;1404 becomes 1404 wide and 804 high.
        // Sixel support is a 4 among the device attributes, so ?62;4c has it and ?1;2c does not.
        // An answer cut off midway stays in rest with the keys before it.
        const TerminalAnswers a = parseTerminalAnswers(c.bytes);
        EXPECT_EQ(a.complete, c.complete);
        EXPECT_EQ(a.sixel(), c.sixel);
        EXPECT_EQ(a.kitty, c.kitty);
        EXPECT_EQ(a.windowPixels, c.window);
        EXPECT_EQ(a.sixelLimit, c.limit);
        EXPECT_EQ(a.rest, c.rest);
    }
    // The device attributes query goes last: its answer closes the round.
    EXPECT_TRUE(terminalQueries().ends_with("\x1b[c"));
}

TEST(PictureFit, LargestWholeFactorOrShrunkWithTheAspectKept) {
    // Factor 0 means shrunk below 1x. A room of 0 x 0 still gives the picture at 1x.
    struct Case {
        PixelSize room;
        int factor;
        PixelSize size;
    } cases[] = {
        {{1404, 760}, 2, {1280, 700}},   {{1000, 1000}, 1, {640, 350}},
        {{1920, 1050}, 3, {1920, 1050}}, {{640, 350}, 1, {640, 350}},
        {{480, 300}, 0, {480, 262}},     {{800, 200}, 0, {365, 200}},
        {{0, 0}, 1, {640, 350}},
    };
    for (const Case& c : cases) {
        // The tighter side decides: 1000 x 1000 would hold the height twice but the width only
        // once. Shrunk sizes round down: 480 wide gives 350 * 480 / 640 = 262.5, so 262.
        const PictureFit fit = fitPicture({640, 350}, c.room);
        EXPECT_EQ(fit.factor, c.factor) << c.room.width << "x" << c.room.height;
        EXPECT_EQ(fit.size, c.size) << c.room.width << "x" << c.room.height;
        Canvas canvas;
        canvas.put(639, 349, 12);
        const Canvas shown = scaledPicture(canvas, fit);
        EXPECT_EQ(shown.width(), fit.size.width);
        EXPECT_EQ(shown.height(), fit.size.height);
        // At a whole factor the last source pixel must reach the last shown pixel. For a shrunk
        // picture no particular colour is required there.
        EXPECT_EQ(shown.at(shown.width() - 1, shown.height() - 1),
                  c.factor >= 1 ? 12 : shown.at(shown.width() - 1, shown.height() - 1));
    }
}

// The room is the window less the key line (and the notice line), bounded by the
// largest sixel image; the image is centred in it, on whole cells.
TEST(TerminalDisplayLayout, CentredInTheWindowAboveTheKeyLine) {
    const Terminal::Size size{140, 40, 1400, 800};
    const PixelSize cell{10, 20};
    // The key line takes one 20-pixel row off the 800. The margins are 60 and 40 pixels, 6 columns
    // and 2 rows, and positions count from 1: column 7, row 3.
    auto l = TerminalDisplay::layout(size, cell, std::nullopt, false, {1280, 700});
    EXPECT_EQ(l.room, (PixelSize{1400, 780}));
    EXPECT_EQ(l.column, 7);
    EXPECT_EQ(l.row, 3);
    // The notice line takes another row off the height and moves the picture down by one. The
    // limit narrows the room to 1000, yet the column is centred in the full window: (1400 - 640) /
    // 2 is 38 cells, so column 39.
    l = TerminalDisplay::layout(size, cell, PixelSize{1000, 1000}, true, {640, 350});
    EXPECT_EQ(l.room, (PixelSize{1000, 760}));
    EXPECT_EQ(l.column, 39);
    EXPECT_EQ(l.row, 2 + 10);
}

// The short inputs cover both padding lengths and the empty string.
TEST(KittyEncoder, Base64AndChunksOfAtMost4096) {
    EXPECT_EQ(KittyEncoder::base64("Man"), "TWFu");
    EXPECT_EQ(KittyEncoder::base64("Ma"), "TWE=");
    EXPECT_EQ(KittyEncoder::base64("M"), "TQ==");
    EXPECT_EQ(KittyEncoder::base64(""), "");
    Canvas canvas;
    std::uint32_t noise = 1;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            noise = noise * 1103515245u + 12345u; // too irregular to fit one chunk
            canvas.put(x, y, static_cast<std::uint8_t>(noise >> 28));
        }
    const std::string out = KittyEncoder::encode(canvas, Palette::ega());
    ASSERT_TRUE(out.starts_with("\x1b_Ga=T,f=100,q=2,m=1;")) << out.substr(0, 40);
    std::size_t chunks = 0, at = 0;
    while ((at = out.find("\x1b_G", at)) != std::string::npos) {
        // Base64 has no semicolon, so the first one after the start ends the control keys and the
        // payload runs from there to the terminator.
        const std::size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - semicolon - 1, KittyEncoder::kChunk);
        // The chunk is the last when nothing follows its two-byte terminator.
        const bool last = out.compare(end + 2, std::string::npos, "") == 0;
        // Reads the three characters before the semicolon, so m has to stay the final key of each
        // chunk.
        EXPECT_EQ(out.substr(semicolon - 3, 3), last ? "m=0" : "m=1");
        ++chunks;
        // The terminator does not match the start sequence, so the next search finds the following
        // chunk.
        at = end;
    }
    EXPECT_GT(chunks, 1u);
}

} // namespace
} // namespace tolv::bgi
