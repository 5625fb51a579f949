// The SVG this program writes itself from a recorded drawing against the one cairo
// writes from the same drawing: both rasterised by rsvg-convert must be the same
// picture, pixel for pixel within the smoothing of edges. The scenes hold every kind
// of primitive: patterned lines and polylines at all angles, clipped bars and lines,
// a dot, text strokes at several sizes.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/png_pixels.h"
#include "common/required_tool.h"
#include "draw/cairo_output.h"
#include "draw/graphics.h"
#include "draw/palette.h"
#include "draw/svg_writer.h"
#include "test_files.h"
#include "text/literal.h"

namespace tolv::draw {
namespace {

using namespace text::literals;

// Three bytes a pixel, rows without gaps. Width 0 with no bytes stands for a failed conversion.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Raster readPng(const std::filesystem::path& path) {
    Raster r;
    tolv::fixtures::readPngRgb(path, r.width, r.height, r.rgb);
    return r;
}

// The SVG text rasterised `width` pixels wide; empty when rsvg-convert failed.
Raster rasterised(const std::filesystem::path& folder, const std::string& name,
                  const std::string& svg, int width) {
    const auto svgPath = folder / (name + ".svg"), pngPath = folder / (name + ".png");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // rsvg-convert opens it.
    std::ofstream(svgPath, std::ios::binary) << svg;
    // Only the width is given, so the height follows from the SVG's own proportions. The black
    // background lets compare() count any other colour as ink. The paths stand in single quotes
    // and must not contain one.
    const std::string command = "rsvg-convert -w " + std::to_string(width) + " -b black -o '" +
                                pngPath.string() + "' '" + svgPath.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return readPng(pngPath);
}

// The defaults are the worst result, so pictures that cannot be compared fail both limits of the
// test.
struct Difference {
    double share = 1; // of the pixels that differ by more than the smoothing of an edge
    long inked = 0;   // pixels not black in the first picture
};

Difference compare(const Raster& a, const Raster& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return d;
    long differing = 0;
    const long pixels = static_cast<long>(a.width) * a.height;
    for (long i = 0; i < pixels; ++i) {
        // The pixel is judged by its most different channel: 200 against 90 differs by 110 and
        // counts, while 200 against 120 passes as smoothing.
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(a.rgb[3 * i + c] - b.rgb[3 * i + c]));
        differing += most > 100;
        // The comparison binds tighter than +=, so this adds 1 for a pixel with any light in it.
        d.inked += a.rgb[3 * i] + a.rgb[3 * i + 1] + a.rgb[3 * i + 2] > 0;
    }
    d.share = static_cast<double>(differing) / static_cast<double>(pixels);
    return d;
}

class SvgWriter : public ::testing::Test {
protected:
    SvgWriter() {
        font = fonts.registerFile(testing::fontPath()).valueOr(FontRegistry::kNoFont);
        // From here on what is drawn through g is also recorded in drawing, which the SVG writers
        // read.
        g.record(&drawing);
        folder = std::filesystem::path(TOLV_BUILD_DIR) / "test-scratch" / "svg-writer" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder is emptied before the test, not after it, so the pictures of a failed run
        // stay for inspection.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    Canvas canvas;
    FontRegistry fonts;
    // Must be declared after canvas and fonts: members are built in order of declaration, and g is
    // built from both.
    Graphics g{canvas, fonts};
    Drawing drawing;
    int font = FontRegistry::kNoFont;
    std::filesystem::path folder;
};

// The scenes: each draws on a cleared screen.
const std::vector<std::pair<std::string, std::function<void(Graphics&, int)>>> kScenes = {
    {"patterned lines at every angle",
     [](Graphics& g, int) {
         const std::array styles{LineStyle::solid,      LineStyle::dashed,     LineStyle::dotted,
                                 LineStyle::dashDot,    LineStyle::dashDotDot, LineStyle::longDash,
                                 LineStyle::userPattern};
         for (int i = 0; i < 28; ++i) {
             // Colours run from 1 to 15 and leave out 0, the background.
             g.setColor(static_cast<std::uint8_t>(1 + i % 15));
             g.setLineStyle(styles[static_cast<std::size_t>(i) % styles.size()], 0xE0E0);
             // The ends stay on the screen, x from 20 to 619 and y from 5 to 344. For i = 10 the
             // offsets are 70 and 20, so the line ends at (390, 195).
             g.line(320, 175, 320 + (i * 37 % 600) - 300, 175 + (i * 53 % 340) - 170);
         }
         g.setLineStyle(LineStyle::dotted);
         const std::array<Point, 5> curve{
             {{20, 300}, {90, 250}, {160, 280}, {240, 200}, {300, 340}}};
         g.polyline(curve);
         g.setLineStyle(LineStyle::solid);
         g.line(600, 20, 600, 20); // a dot
     }},
    {"bars and clipped lines",
     [](Graphics& g, int) {
         g.setFillStyle(FillStyle::solid, 8);
         g.bar(53, 35, 550, 277);
         g.setFillStyle(FillStyle::solid, 1);
         g.bar(-40, 300, 700, 2000); // far outside, partly on the screen
         g.setClip({100, 60, 400, 200});
         g.setColor(12);
         g.setLineStyle(LineStyle::dashed);
         // These lines run from edge to edge, so the clip cuts both their ends, and a dash pattern
         // has to go on correctly from a cut.
         for (int y = 0; y < 350; y += 9) g.line(0, y, 639, 349 - y);
         g.setFillStyle(FillStyle::solid, 14);
         // Reaches past the right and lower edges of the clip.
         g.bar(350, 150, 500, 260);
         g.clearClip();
         g.setColor(15);
         g.setLineStyle(LineStyle::solid);
         // Runs beside the first bar, which begins at x = 53, with only column 52 between them.
         g.line(51, 10, 51, 279);
     }},
    {"text strokes",
     [](Graphics& g, int font) {
         g.setColor(15);
         g.setTextStyle(font, TextDirection::horizontal, 0);
         // Size 0 selects these ratios: 12/7 in width and 6/5 in height.
         g.setUserCharSize(12, 7, 6, 5);
         g.outTextXY(20, 10, "Внешние характеристики"_866);
         g.setTextStyle(font, TextDirection::horizontal, 4);
         g.setColor(10);
         g.outTextXY(20, 120, "U=123.45 V, I=0.01 A"_866);
         // Here the ratios are set before the switch to size 0, the other way round from the first
         // text.
         g.setUserCharSize(2, 3, 1, 2);
         g.setTextStyle(font, TextDirection::horizontal, 0);
         g.setColor(11);
         g.outTextXY(20, 250, "Тип схемы: мостовая. :;.,"_866);
         // The text begins at x = 150 and is cut near x = 200, in the middle of its strokes.
         g.setClip({0, 0, 200, 349});
         g.setColor(13);
         g.outTextXY(150, 300, "обрезанный текст"_866);
     }},
};

TEST_F(SvgWriter, RasterisesAsTheCairoPictureOfTheSameDrawing) {
    TOLV_REQUIRE_TOOLS("rsvg-convert");
    const DocumentInfo info{"title", "what was run", "--set U1=220", "tolv", "2027-01-01T00:00:00"};
    for (const auto& [name, draw] : kScenes) {
        SCOPED_TRACE(name);
        // Drops the previous scene's items, so that both writers get this scene alone.
        drawing.items.clear();
        g.clearDevice();
        draw(g, font);
        const auto cairo = renderSvg(drawing, Palette::ega(), info);
        ASSERT_TRUE(cairo) << cairo.why();
        const std::string cairoText(cairo->begin(), cairo->end());
        const std::string own = writeSvg(drawing, Palette::ega(), info);
        for (const int width : {640, 1920}) {
            // The tag is the scene's first word and the width, as in "bars640". A new scene needs
            // a first word of its own, or its files overwrite another's.
            const std::string tag = name.substr(0, name.find(' ')) + std::to_string(width);
            const Raster expected = rasterised(folder, tag + "-cairo", cairoText, width);
            const Raster got = rasterised(folder, tag + "-own", own, width);
            ASSERT_EQ(got.width, width);
            // The page is 4:3 although the canvas has 350 rows: 640 wide gives 480 high, so a
            // canvas pixel is taller than it is wide.
            ASSERT_EQ(got.height, width * 3 / 4);
            const Difference d = compare(expected, got);
            // Two blank pictures would agree perfectly. The floor is 1024 pixels at width 640 and
            // 9216 at 1920.
            EXPECT_GT(d.inked, width * width / 400L) << "the scene drew nearly nothing";
            // Allows 15 differing pixels of 307200 at width 640, and 138 of 2764800 at 1920.
            EXPECT_LT(d.share, 5e-5) << "pictures in " << folder;
        }
    }
}

TEST_F(SvgWriter, NamesTheRunAndEscapesWhatItQuotes) {
    g.clearDevice();
    // The \x01 is a control character that XML 1.0 does not allow, and the description expected
    // below is without it.
    const DocumentInfo info{"a <b> & \"c\"", "tolv out --given angle", "--set U1=220\x01", "tolv 2",
                            "2027-01-01T00:00:00"};
    const std::string svg = writeSvg(drawing, Palette::ega(), info);
    EXPECT_NE(svg.find("<title>a &lt;b&gt; &amp; &quot;c&quot;</title>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<desc>tolv out --given angle\n--set U1=220</desc>"), std::string::npos);
    EXPECT_NE(svg.find("<dc:creator>tolv 2</dc:creator>"), std::string::npos);
    const auto xml = folder / "info.svg";
    std::ofstream(xml) << svg;
    // Without xmllint the check for well-formed XML is passed over on a developer's machine but
    // fails the test where CI is set.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + xml.string() + "'").c_str()), 0);
    } else if (std::getenv("CI")) {
        FAIL() << "xmllint is missing";
    }
}

} // namespace
} // namespace tolv::draw
