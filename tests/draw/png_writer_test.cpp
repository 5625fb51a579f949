// PNG output: every colour number shows as its palette colour.
#include "draw/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include "test_files.h"

namespace tolv::draw {
namespace {

// Rows lie one after another, three bytes a pixel, without padding. at() does not check its
// arguments, so a test has to assert the size first. In a picture 640 wide, at(2, 1) starts at
// byte 3 * (640 + 2) = 1926.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Reads the bytes back through libpng's simplified interface, which turns palette numbers into
// RGB. A failure at either step gives width 0, which the callers' width checks catch.
DecodedImage decode(const std::vector<std::uint8_t>& bytes) {
    png_image image{};
    // libpng wants a zeroed structure with the version set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    DecodedImage out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    // The format must be chosen before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout at() counts on.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) out.width = 0;
    png_image_free(&image);
    return out;
}

TEST(PngWriter, EveryPaletteEntryShowsItsColour) {
    Canvas canvas;
    // Sixteen bars of 40 columns fill the 640 exactly. Both corners are inclusive: colour 15
    // covers columns 600 to 639.
    for (int c = 0; c < 16; ++c)
        canvas.fillRect(40 * c, 0, 40 * c + 39, 349, static_cast<std::uint8_t>(c));
    auto bytes = PngWriter::encode(canvas, Palette::ega());
    ASSERT_TRUE(bytes) << bytes.why();
    const auto image = decode(*bytes);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 350);
    for (int c = 0; c < 16; ++c) {
        // Opposite corners of each bar are read, so a shift by one column or a lost last row shows
        // up.
        EXPECT_EQ(image.at(40 * c, 0), Palette::ega()[c]) << "colour " << c;
        EXPECT_EQ(image.at(40 * c + 39, 349), Palette::ega()[c]) << "colour " << c;
    }
}

// Two pixels a byte: every pixel comes back, in odd widths too, in both packings
// and whatever the filter.
TEST(PngWriter, PackedPixelsComeBackPixelForPixel) {
    struct Case {
        int width, height;
        PngEncoding encoding;
        int depthByte; // the bit depth the header gives
    };
    // At four bits a pixel an odd width leaves half of each row's last byte unused: 5 pixels take
    // 3 bytes, 33 take 17.
    const Case cases[] = {{1, 1, {}, 4},        {5, 3, {}, 4},         {640, 350, {}, 4},
                          {7, 2, {8, 0, 6}, 8}, {33, 9, {4, 4, 9}, 4}, {33, 9, {4, 5, 1}, 4}};
    // A fixed start, carried on from case to case, gives the same pixels on each run.
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        Canvas canvas(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The top four bits give a colour from 0 to 15. The first step turns seed 1 into
                // 1015568748, hence colour 3.
                canvas.put(x, y, static_cast<std::uint8_t>(seed >> 28));
            }
        auto bytes = PngWriter::encode(canvas, Palette::ega(), {}, c.encoding);
        ASSERT_TRUE(bytes) << bytes.why();
        // Byte 24 follows the 8-byte signature, the chunk's length and type, and the width and
        // height, four bytes each.
        ASSERT_GT(bytes->size(), 25u);
        EXPECT_EQ((*bytes)[24], c.depthByte) << c.width; // IHDR: bit depth
        const auto image = decode(*bytes);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(image.at(x, y), Palette::ega()[canvas.at(x, y)])
                    << c.width << "x" << c.height << " at " << x << "," << y;
    }
}

TEST(PngWriter, WritesTheFileAndReportsAnUnwritablePlace) {
    const auto dir = testing::freshTempDir("png");
    Canvas canvas(4, 3);
    canvas.put(1, 2, 14);
    const auto written = PngWriter::write(dir / "p.png", canvas, Palette::ega());
    ASSERT_TRUE(written) << written.why();
    const auto image = decode(testing::readBytes(dir / "p.png"));
    ASSERT_EQ(image.width, 4);
    EXPECT_EQ(image.at(1, 2), Palette::ega()[14]);
    EXPECT_EQ(image.at(0, 0), Palette::ega()[0]);
    // No partial file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "p.png.part"));

    // The parent folders do not exist, and the write has to report that instead of creating them.
    const auto refused = PngWriter::write(dir / "no" / "such" / "p.png", canvas, Palette::ega());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.why().find("cannot write"), std::string::npos) << refused.why();
    std::filesystem::remove_all(dir);
}

// The chunks of a PNG file: type and data, in file order.
std::vector<std::pair<std::string, std::string>> chunks(const std::vector<std::uint8_t>& png) {
    std::vector<std::pair<std::string, std::string>> out;
    // Skips the 8-byte signature. Around its data each chunk has 12 bytes: length, type and
    // checksum. The checksum is stepped over, not verified.
    for (std::size_t i = 8; i + 12 <= png.size();) {
        // The length is big-endian. Widening before the shift keeps a high top byte out of an
        // int's sign bit.
        const std::size_t n = (std::size_t{png[i]} << 24) | (std::size_t{png[i + 1]} << 16) |
                              (std::size_t{png[i + 2]} << 8) | png[i + 3];
        // A chunk that claims more data than is left ends the list, so the copies below stay
        // inside the buffer.
        if (i + 12 + n > png.size()) break;
        out.push_back({std::string(png.begin() + i + 4, png.begin() + i + 8),
                       std::string(png.begin() + i + 8, png.begin() + i + 8 + n)});
        i += 12 + n;
    }
    return out;
}

// The pixel's shape goes into pHYs (pixels per unit: the inverse of its size, unit
// unknown) and each text into its own uncompressed iTXt chunk, before the image data;
// without metadata neither is written.
TEST(PngWriter, WritesPixelAspectAndTextChunks) {
    using namespace std::string_literals;
    Canvas canvas(8, 4);
    const PngMetadata metadata{35, 48, {{"Software", "tolv 9.9"}, {"Tolv run", "Ud = 220 В"}}};
    auto bytes = PngWriter::encode(canvas, Palette::ega(), metadata);
    ASSERT_TRUE(bytes) << bytes.why();
    const auto list = chunks(*bytes);
    std::vector<std::string> order;
    for (const auto& [type, data] : list) order.push_back(type);
    const std::vector<std::string> expected = {"IHDR", "PLTE", "pHYs", "iTXt",
                                               "iTXt", "IDAT", "IEND"};
    EXPECT_EQ(order, expected);
    // Must hold before the list is indexed below.
    ASSERT_EQ(list.size(), expected.size());
    // The explicit length is needed because the text begins with a zero byte and would otherwise
    // be read as empty.
    const std::string phys("\0\0\0\x30\0\0\0\x23\0", 9); // x 48, y 35, unit unknown
    EXPECT_EQ(list[2].second, phys);
    // The five zeros are the keyword's end, the compression flag and method, and the ends of an
    // empty language tag and an empty translated keyword. The s suffix keeps them in the string.
    EXPECT_EQ(list[3].second, "Software\0\0\0\0\0tolv 9.9"s);
    EXPECT_EQ(list[4].second, "Tolv run\0\0\0\0\0Ud = 220 В"s);
    EXPECT_EQ(decode(*bytes).width, 8) << "still a picture libpng reads";

    bytes = PngWriter::encode(canvas, Palette::ega());
    ASSERT_TRUE(bytes) << bytes.why();
    for (const auto& [type, data] : chunks(*bytes)) {
        EXPECT_NE(type, "pHYs");
        EXPECT_NE(type, "iTXt");
    }
}

} // namespace
} // namespace tolv::draw
