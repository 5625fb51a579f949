// What the terminal backends learn from a terminal's answers and how they size and
// place the picture from it.
#include <gtest/gtest.h>

#include <zlib.h>

#include "show/kitty_encoder.h"
#include "show/picture_fit.h"
#include "show/terminal_answers.h"
#include "show/terminal_display.h"

namespace tolv::show {
namespace {

// Each row is one buffer of terminal replies. Recognised answers are cut out and what remains
// comes back in rest, so a key pressed while the terminal was answering is kept. Without a device
// attributes answer the buffer is incomplete and returned whole, as in the fourth row, where the
// cut-off size answer stays in rest and sets no window size.
TEST(TerminalAnswers, FoundWhereverTheyStandWithTheKeysKeptApart) {
    struct Case {
        const char* name;
        std::string bytes;
        // sixel follows attribute 4 of the device attributes answer: 62;4 has it, 1;2 does not.
        // kitty needs OK in its reply; an error reply leaves it false but is still cut out of
        // rest.
        bool complete, sixel, kitty;
        // The window answer gives height before width, so 4;804;1404 becomes {1404, 804}. A limit
        // is taken from 2;0;1000;1000, while the refusal 2;3;0 leaves it empty.
        std::optional<draw::PixelSize> window, limit;
        std::string rest;
    } cases[] = {
        {"xterm vt340", "\x1b[?2;0;1000;1000S\x1b[4;804;1404t\x1b[?63;1;2;4;6;9;15;22c", true, true,
         false, draw::PixelSize{1404, 804}, draw::PixelSize{1000, 1000}, ""},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;700;1200t\x1b[?62;c", true, false, true,
         draw::PixelSize{1200, 700}, std::nullopt, ""},
        {"refused sixel size, draw::key typed between", "\x1b[?2;3;0S\x1b[15~\x1b[?1;2c", true,
         false, false, std::nullopt, std::nullopt, "\x1b[15~"},
        {"no answer yet", "\r\x1b[4;804;14", false, false, false, std::nullopt, std::nullopt,
         "\r\x1b[4;804;14"},
        {"kitty error", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;4c", true, true, false,
         std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    struct Case {
        draw::PixelSize room;
        // A factor of 0 marks a shrunk picture. In a 480 wide room the height is 480 * 350 / 640 =
        // 262.5, cut to 262. An empty room gives factor 1 and the full size.
        int factor;
        draw::PixelSize size;
    } cases[] = {
        {{1404, 760}, 2, {1280, 700}},   {{1000, 1000}, 1, {640, 350}},
        {{1920, 1050}, 3, {1920, 1050}}, {{640, 350}, 1, {640, 350}},
        {{480, 300}, 0, {480, 262}},     {{800, 200}, 0, {365, 200}},
        {{0, 0}, 1, {640, 350}},
    };
    for (const Case& c : cases) {
        const PictureFit fit = fitPicture({640, 350}, c.room);
        EXPECT_EQ(fit.factor, c.factor) << c.room.width << "x" << c.room.height;
        EXPECT_EQ(fit.size, c.size) << c.room.width << "x" << c.room.height;
        draw::Canvas canvas;
        // The marked pixel is the bottom right corner, so a whole-factor copy that loses its last
        // row or column shows up.
        canvas.put(639, 349, 12);
        const draw::Canvas shown = scaledPicture(canvas, fit);
        EXPECT_EQ(shown.width(), fit.size.width);
        EXPECT_EQ(shown.height(), fit.size.height);
        EXPECT_EQ(shown.at(shown.width() - 1, shown.height() - 1),
                  c.factor >= 1 ? 12 : shown.at(shown.width() - 1, shown.height() - 1));
    }
}

// The room is the window less the key line (and the notice line), bounded by the
// largest sixel image; the image is centred in it, on whole cells.
TEST(TerminalDisplayLayout, CentredInTheWindowAboveTheKeyLine) {
    const Terminal::Size size{140, 40, 1400, 800};
    const draw::PixelSize cell{10, 20};
    auto l = TerminalDisplay::layout(size, cell, std::nullopt, false, {1280, 700});
    EXPECT_EQ(l.room, (draw::PixelSize{1400, 780}));
    // Cells count from 1: (1400 - 1280) / 2 = 60 pixels is 6 cells of 10, so the image starts in
    // column 7. Likewise (780 - 700) / 2 = 40 pixels is 2 rows of 20, giving row 3.
    EXPECT_EQ(l.column, 7);
    EXPECT_EQ(l.row, 3);
    l = TerminalDisplay::layout(size, cell, draw::PixelSize{1000, 1000}, true, {640, 350});
    EXPECT_EQ(l.room, (draw::PixelSize{1000, 760}));
    // The column is centred in the whole window, not in the room the sixel limit narrowed: (1400 -
    // 640) / 2 = 380 pixels, 38 cells, column 39.
    EXPECT_EQ(l.column, 39);
    // The notice line moves the image down one row, and (760 - 350) / 2 = 205 pixels rounds down
    // to 10 whole rows.
    EXPECT_EQ(l.row, 2 + 10);
}

TEST(KittyEncoder, Base64AndChunksOfAtMost4096) {
    EXPECT_EQ(KittyEncoder::base64("Man"), "TWFu");
    EXPECT_EQ(KittyEncoder::base64("Ma"), "TWE=");
    EXPECT_EQ(KittyEncoder::base64("M"), "TQ==");
    EXPECT_EQ(KittyEncoder::base64(""), "");
    draw::Canvas canvas;
    std::uint32_t noise = 1;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            noise = noise * 1103515245u + 12345u; // too irregular to fit one chunk
            // The top four bits give a colour from 0 to 15. The fixed seed and the wrapping
            // unsigned arithmetic make the same picture on every run.
            canvas.put(x, y, static_cast<std::uint8_t>(noise >> 28));
        }
    const std::string out = KittyEncoder::encode(canvas, draw::Palette::ega());
    ASSERT_TRUE(out.starts_with("\x1b_Ga=T,f=100,q=2,m=1;")) << out.substr(0, 40);
    std::size_t chunks = 0, at = 0;
    while ((at = out.find("\x1b_G", at)) != std::string::npos) {
        // Base64 text holds neither a semicolon nor an ESC, so the first of each after the chunk's
        // start really bounds its data.
        const std::size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - semicolon - 1, KittyEncoder::kChunk);
        // The terminator is two bytes long, so the chunk is the last when nothing follows end + 2.
        const bool last = out.compare(end + 2, std::string::npos, "") == 0;
        // The m key must stand last before the semicolon in every chunk, as it is read from the
        // three characters there. It is 1 while more chunks follow and 0 on the final one.
        EXPECT_EQ(out.substr(semicolon - 3, 3), last ? "m=0" : "m=1");
        ++chunks;
        at = end;
    }
    EXPECT_GT(chunks, 1u);
}

// The bytes of base64 text.
std::string fromBase64(const std::string& text) {
    static const std::string digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        const auto d = digits.find(c);
        if (d == std::string::npos) continue; // padding
        // Bits already written out stay in the upper part of value and are shifted away; the mask
        // below keeps them out of the next byte. For "TWE=" the 18 bits give "M" and "a", and the
        // two left over are dropped.
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// An RGB picture comes whole out of its chunks: the keys give its size, the data
// unpacks (one zlib stream, whatever bands it was packed in) to its pixels.
TEST(KittyEncoder, RgbPictureUnpacksToItsPixels) {
    // The smallest picture is 12 pixels of a single colour; the largest unpacks to about 8 MB, so
    // both a short stream and a long one are covered.
    const struct { int width, height; } sizes[] = {{4, 3}, {448, 336}, {1920, 1440}};
    for (const auto& size : sizes) {
        draw::RgbPicture picture{size.width, size.height, {}};
        std::uint32_t noise = 7;
        for (int i = 0; i < size.width * size.height; ++i) {
            noise = noise * 1103515245u + 12345u;
            // Runs of one colour with noise between, as in an anti-aliased graph.
            picture.pixels.push_back(i % 97 < 80 ? 0x555555u : noise >> 8);
        }
        const std::string out = KittyEncoder::encode(picture);
        const std::string keys = "\x1b_Ga=T,f=24,o=z,s=" + std::to_string(size.width) +
                                 ",v=" + std::to_string(size.height) + ",q=2,";
        ASSERT_TRUE(out.starts_with(keys)) << out.substr(0, 60);
        std::string data;
        for (std::size_t at = 0; (at = out.find("\x1b_G", at)) != std::string::npos;) {
            const std::size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
            // The data is joined before it is decoded, so the result does not depend on where the
            // chunks were cut.
            data += out.substr(semicolon + 1, end - semicolon - 1);
            at = end;
        }
        const std::string packed = fromBase64(data);
        std::string raw(picture.pixels.size() * 3, '\0');
        // uncompress reads rawSize as the room in the buffer and overwrites it with the number of
        // bytes unpacked.
        uLongf rawSize = raw.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                             reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
                  Z_OK)
            << size.width;
        // uncompress stops at the end of the first zlib stream, so bands packed as separate
        // streams would come out short here.
        ASSERT_EQ(rawSize, raw.size());
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint32_t v = picture.pixels[i];
            // Bytes are read as unsigned, since a signed char of 0x80 or more would spoil the
            // other colours when shifted and joined. Red comes first.
            const auto* p = reinterpret_cast<const unsigned char*>(raw.data() + 3 * i);
            ASSERT_EQ((p[0] << 16) | (p[1] << 8) | p[2], static_cast<int>(v & 0xFFFFFF))
                << size.width << " x " << size.height << ", pixel " << i;
        }
    }
}

} // namespace
} // namespace tolv::show
