// The pictures and reports the calculation commands write, read back by programs of
// their own: xmllint and rsvg-convert for SVG, pdfinfo, pdftotext and pdftoppm for
// PDF, libpng for PNG. Each test works in a scratch folder of its own.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_tolv.h"
#include "common/file_bytes.h"
#include "common/png_pixels.h"
#include "common/shell_command.h"

namespace {

using tolv::testing::runTolv;
using tolv::testing::shellQuote;

// Each of the pixel's channels within `tolerance` of the colour's.
bool near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// A picture as 8-bit RGB, three bytes a pixel, rows from the top without padding. A width of 0
// means that the file could not be read, so callers check the width before they use at(), which
// does not check its range.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::map<std::string, std::string> texts; // PNG text chunks
    const unsigned char* at(int x, int y) const {
        // In a picture 640 wide, at(2, 1) points to byte 3 * (640 + 2) = 1926, the red of the
        // third pixel in the second row.
        return &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    }
};

Raster readPng(const std::filesystem::path& path) {
    Raster r;
    if (!tolv::fixtures::readPngRgb(path, r.width, r.height, r.rgb)) return r;
    // The text chunks, through libpng's own reader.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_init_io(png, f);
            png_read_info(png, info);
            png_textp texts = nullptr;
            const int n = png_get_text(png, info, &texts, nullptr);
            for (int i = 0; i < n; ++i) r.texts[texts[i].key] = texts[i].text;
        }
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
    }
    return r;
}

// The program's own name and version line without its line end, which the tests compare with what
// the files say about their creator.
std::string version() {
    std::string v = runTolv({"--version"}).out;
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
}

// Makes text comparable whatever its line breaks, page breaks and column padding: each run of
// blanks becomes one space. Leading blanks vanish, but one trailing space stays, so " a \n\f b "
// becomes "a b ". Bytes of UTF-8 letters are never taken for blanks.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// The first and last index of the longest run of true values, runs that only gaps of
// at most `gap` false values part counted as one.
std::pair<int, int> longestRun(const std::vector<bool>& marks, double gap) {
    // The empty run counts as -1 long, so that a single true value, with length 0, already beats
    // it. Without any true value this pair is returned as it stands.
    std::pair<int, int> best{0, -1};
    int start = -1, last = -1;
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        if (!marks[i]) continue;
        // With gap 1 and true values at 0, 1, 3, 4, 5 and 9, the one false value at 2 is bridged,
        // but the three from 6 to 8 start a new run, and the result is {0, 5}. Of runs equally
        // long the first is kept.
        if (start < 0 || i - last - 1 > gap) start = i;
        last = i;
        if (last - start > best.second - best.first) best = {start, last};
    }
    return best;
}

// Where the 640 x 350 picture lies in a raster: its left, top, width and height.
struct Placement {
    // Measured in the target's own units: points for a page, pixels for a raster. The two
    // directions scale separately, because 640 x 350 pixels fill a 4:3 area: at {0, 0, 1280, 960},
    // x(53) is 106 and y(35) is 96.
    double left, top, width, height;
    double x(double canvasX) const { return left + canvasX * width / 640; }
    double y(double canvasY) const { return top + canvasY * height / 350; }
};

// The A4 landscape page in points: the 4:3 picture centred within 15 mm margins.
Placement a4PicturePoints() {
    const double pageWidth = 841.89, pageHeight = 595.28, margin = 15 / 25.4 * 72;
    // The margin is about 42.52 points. The height leaves 510.24 and the width would allow 567.64,
    // so the height decides: the picture is 680.32 x 510.24 points with its left edge at 80.78.
    const double height = std::min(pageHeight - 2 * margin, (pageWidth - 2 * margin) * 3 / 4);
    const double width = height * 4 / 3;
    return {(pageWidth - width) / 2, (pageHeight - height) / 2, width, height};
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Only for the sanitizer build: what the font library keeps to the end of
        // the program is not a leak of ours.
        const std::string leaks = "suppressions=" + std::string(TOLV_SOURCE_DIR) +
                                  "/tests/cli/font_library_leaks.supp:print_suppressions=0";
        // The programs started by the tests inherit this setting. Options that are already given
        // are kept, with ours added after a colon, and the search below stops the text from
        // growing with every test in the same process.
        const std::string given = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
        if (given.find(leaks) == std::string::npos)
            ::setenv("LSAN_OPTIONS", (given.empty() ? leaks : given + ":" + leaks).c_str(), 1);
        // Counts the tests of this process, so that together with the process id each of them gets
        // a different folder.
        static int serial = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("tolv_pictures_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        // After a failure the folder stays, so that the files can be looked at.
        if (!HasFailure()) std::filesystem::remove_all(folder, ec);
    }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    // What a command printed on standard output; `status` gets its exit status.
    static std::string shell(const std::string& command, int* status = nullptr) {
        // The shell adds the exit status after a '#' at the very end: output "abc" and status 0
        // arrive as "abc", a line break and "#0". Searching from the end keeps any '#' in the
        // command's own output from being taken for the mark. For a pipeline it is the status of
        // the last command.
        const std::string out = tolv::fixtures::run(command + " 2>/dev/null; echo \"#$?\"");
        const auto mark = out.rfind('#');
        if (status) *status = std::atoi(out.c_str() + mark + 1);
        return out.substr(0, mark);
    }

    // The dark grey panel, the white vertical axis and the light red curves of the
    // screen's picture `screen` found, scaled, where `place` puts them in `raster`.
    static void expectPictureAt(const Raster& raster, const Raster& screen, const Placement& place,
                                const std::string& what) {
        ASSERT_GT(raster.width, 0) << what;
        // Columns and rows with long runs of the panel's grey (anti-aliased text has
        // grey pixels too, but only a few in any row or column).
        std::vector<int> columns(raster.width), rows(raster.height);
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
                if (near(raster.at(x, y), 0x55, 0x55, 0x55, 6)) ++columns[x], ++rows[y];
        std::vector<bool> panelColumns(raster.width), panelRows(raster.height);
        for (int x = 0; x < raster.width; ++x)
            panelColumns[x] = columns[x] > (place.y(278) - place.y(35)) / 3;
        for (int y = 0; y < raster.height; ++y)
            panelRows[y] = rows[y] > (place.x(550) - place.x(53)) / 3;
        // Grid lines one pixel wide cross the panel; the axes are two pixels wide.
        const auto [left, right] = longestRun(panelColumns, place.x(1.5) - place.x(0));
        const auto [top, bottom] = longestRun(panelRows, place.y(1.5) - place.y(0));
        // The panel's grey shows from column 53 to 549 (the grid line at 550 covers its
        // last column) and from row 35 to 277.
        EXPECT_NEAR(left, place.x(53), 2) << what;
        EXPECT_NEAR(right + 1, place.x(550), 2) << what;
        EXPECT_NEAR(top, place.y(35), 2) << what;
        EXPECT_NEAR(bottom + 1, place.y(278), 2) << what;

        // The vertical axis fills columns 51 and 52 from row 10 to 279.
        int white = 0, axisRows = 0;
        for (int cy = 40; cy < 270; ++cy, ++axisRows)
            white +=
                near(raster.at(static_cast<int>(place.x(52)), static_cast<int>(place.y(cy + 0.5))),
                     0xFF, 0xFF, 0xFF, 24);
        EXPECT_GE(white, axisRows * 95 / 100) << what << ": the vertical axis";
        // The horizontal axis fills rows 278 and 279 from column 51 to 600.
        white = 0;
        int axisColumns = 0;
        for (int cx = 60; cx < 590; ++cx, ++axisColumns)
            white +=
                near(raster.at(static_cast<int>(place.x(cx + 0.5)), static_cast<int>(place.y(279))),
                     0xFF, 0xFF, 0xFF, 24);
        EXPECT_GE(white, axisColumns * 95 / 100) << what << ": the horizontal axis";

        // Every light red pixel of the screen's curves has light red close by.
        int curve = 0, found = 0;
        for (int y = 35; y < 278; ++y)
            for (int x = 53; x <= 550; ++x) {
                if (!near(screen.at(x, y), 0xFF, 0x55, 0x55, 0)) continue;
                ++curve;
                const int cx = static_cast<int>(place.x(x + 0.5)),
                          cy = static_cast<int>(place.y(y + 0.5));
                bool hit = false;
                for (int dy = -3; dy <= 3 && !hit; ++dy)
                    for (int dx = -3; dx <= 3 && !hit; ++dx) {
                        const int px = std::clamp(cx + dx, 0, raster.width - 1);
                        const int py = std::clamp(cy + dy, 0, raster.height - 1);
                        const unsigned char* p = raster.at(px, py);
                        hit = p[0] > 0xC0 && p[0] - p[1] > 0x50 && p[0] - p[2] > 0x50;
                    }
                found += hit;
            }
        EXPECT_GT(curve, 100) << what;
        EXPECT_GE(found, curve * 95 / 100) << what << ": " << found << " of " << curve;
    }

    // The text of the first element named `name` in any namespace of an SVG file.
    static std::string svgElement(const std::string& svg, const std::string& name) {
        std::string text = shell("xmllint --xpath \"string(//*[local-name()='" + name + "'])\" " +
                                 shellQuote(svg));
        // xmllint ends its output with a line break that is not part of the element, and tests
        // compare the text for equality.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    std::filesystem::path folder;
};

// Every entry needs at least three words, since tests build their labels from the first three. The
// order matters too: the refusal, FIFO and cairo tests take the first entry, the raster comparison
// the last.
const std::vector<std::vector<std::string>> kRuns = {
    {"out", "--given", "angle", "--values", "30,60"},
    {"energy", "--mode", "0", "--given", "voltage"},
    {"energy", "--mode", "2", "--current", "300"},
    {"regul", "--current", "100"},
    {"regul", "--current", "100", "--against", "voltage", "--two-set"},
};

// Takes the first list by value, so kRuns itself is never changed. The added words come last.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(PictureFiles, EveryKindOpensInItsOwnReaderAndSaysWhatItShows) {
    TOLV_REQUIRE_TOOLS("xmllint", "pdffonts", "pdfinfo");
    const std::string program = version();
    ASSERT_EQ(program.rfind("tolv ", 0), 0u) << program;
    for (const auto& run : kRuns)
        for (bool bw : {false, true}) {
            const std::string what = run[0] + " " + run[1] + " " + run[2] + (bw ? " --bw" : "");
            const std::vector<std::string> mode =
                bw ? std::vector<std::string>{"--bw"} : std::vector<std::string>{};
            const std::string svg = file("p.svg"), pdf = file("p.pdf"), png = file("p.png");
            for (const auto& out :
                 {std::vector<std::string>{"--plot", svg}, std::vector<std::string>{"--plot", pdf},
                  std::vector<std::string>{"--plot", png, "--scale", "2"}}) {
                const auto r = runTolv(with(with(run, out), mode));
                ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
            }

            int status = -1;
            shell("xmllint --noout " + shellQuote(svg), &status);
            EXPECT_EQ(status, 0) << what << ": xmllint refuses " << svg;
            const std::string desc = svgElement(svg, "desc");
            EXPECT_NE(desc.find("tolv " + run[0] + " "), std::string::npos) << what << ": " << desc;
            EXPECT_NE(desc.find("U1=220"), std::string::npos) << what << ": " << desc;
            const std::string creator = svgElement(svg, "creator");
            EXPECT_EQ(creator, program) << what;
            EXPECT_EQ(std::count(desc.begin(), desc.end(), '<'), 0) << what;
            // Texts are strokes of the graph font, not text in some other font.
            EXPECT_EQ(tolv::fixtures::readFile(svg).find("<text"), std::string::npos) << what;
            EXPECT_EQ(shell("pdffonts " + shellQuote(pdf) + " | tail -n +3"), "") << what;

            const std::string info = shell("pdfinfo " + shellQuote(pdf), &status);
            EXPECT_EQ(status, 0) << what << ": pdfinfo refuses " << pdf;
            EXPECT_NE(info.find("Page size:       841.89 x 595.28 pts (A4)"), std::string::npos)
                << what << ": " << info;
            EXPECT_NE(info.find("Title:           tolv " + run[0] + ":"), std::string::npos)
                << info;
            EXPECT_NE(info.find("Subject:         tolv " + run[0] + " "), std::string::npos)
                << info;
            EXPECT_NE(info.find(bw ? " --bw" : "--plot"), std::string::npos) << info;
            EXPECT_NE(info.find("Keywords:        --circuit bridge --shape cos --set U1=220 "),
                      std::string::npos)
                << info;
            EXPECT_NE(info.find("Creator:         " + program), std::string::npos) << info;

            Raster picture = readPng(png);
            EXPECT_EQ(picture.width, 1280) << what;
            EXPECT_EQ(picture.height, 960) << what;
            EXPECT_EQ(picture.texts["Software"], program) << what;
            EXPECT_NE(picture.texts["Tolv run"].find("--scale 2"), std::string::npos) << what;
            EXPECT_NE(picture.texts["Tolv parameters"].find(" --set Uon=10"), std::string::npos)
                << what;

            // The screen's own picture says the same.
            const std::string screen = file("screen.png");
            ASSERT_EQ(runTolv(with(with(run, {"--plot", screen}), mode)).exitCode, 0) << what;
            Raster exact = readPng(screen);
            EXPECT_EQ(exact.width, 640) << what;
            EXPECT_EQ(exact.texts["Software"], program) << what;
            EXPECT_NE(exact.texts["Tolv run"].find("--plot " + screen), std::string::npos) << what;
            EXPECT_EQ(exact.texts["Tolv parameters"], picture.texts["Tolv parameters"]) << what;
        }
}

// The picture of each kind of file, rasterised by its own reader, shows the panel,
// the axis and the curves where the screen's 640 x 350 picture has them, scaled.
TEST_F(PictureFiles, EachRasterShowsTheScreenPictureScaled) {
    TOLV_REQUIRE_TOOLS("pdftoppm", "rsvg-convert");
    const std::vector<std::string> run = kRuns.back();
    const std::string screenFile = file("screen.png");
    ASSERT_EQ(runTolv(with(run, {"--plot", screenFile})).exitCode, 0);
    const Raster screen = readPng(screenFile);
    ASSERT_EQ(screen.width, 640);

    const Placement a4 = a4PicturePoints();
    struct Case {
        std::string what;
        std::vector<std::string> options;
        std::string rasterise; // shell command writing raster.png from the file; empty: a PNG
        Placement place;
    } cases[] = {
        {"PDF, A4 landscape at 144 dpi",
         {"--plot", file("a4.pdf")},
         "pdftoppm -png -r 144 -singlefile " + shellQuote(file("a4.pdf")) + " " +
             shellQuote(file("raster")),
         {a4.left * 2, a4.top * 2, a4.width * 2, a4.height * 2}},
        {"PDF, page of the picture's size at 144 dpi",
         {"--plot", file("fit.pdf"), "--page", "fit"},
         "pdftoppm -png -r 144 -singlefile " + shellQuote(file("fit.pdf")) + " " +
             shellQuote(file("raster")),
         {0, 0, 1280, 960}},
        {"SVG, 1280 wide, its name's ending in capitals",
         {"--plot", file("p.SVG")},
         "rsvg-convert -w 1280 -o " + shellQuote(file("raster.png")) + " " +
             shellQuote(file("p.SVG")),
         {0, 0, 1280, 960}},
        {"PNG at scale 3", {"--plot", file("raster.png"), "--scale", "3"}, "", {0, 0, 1920, 1440}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file("raster.png"));
        const auto r = runTolv(with(run, c.options));
        ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
        if (!c.rasterise.empty()) {
            int status = -1;
            shell(c.rasterise, &status);
            ASSERT_EQ(status, 0) << c.what << ": " << c.rasterise;
        }
        expectPictureAt(readPng(file("raster.png")), screen, c.place, c.what);
    }
}

// The paper style in every kind of file, read back as a reader's program shows it: a
// white ground, no dark panel, no key prompt (its red), black axes, and the first
// curve in its dark red.
TEST_F(PictureFiles, PaperPicturesAreDarkOnWhiteWithoutTheKeyPrompt) {
    const struct {
        std::string what;
        std::vector<std::string> options;
        std::string rasterise; // writes raster.png; empty: the PNG itself
    } cases[] = {
        {"PNG", {"--plot", file("raster.png"), "--paper"}, ""},
        {"PNG at scale 2", {"--plot", file("raster.png"), "--paper", "--scale", "2"}, ""},
        {"SVG",
         {"--plot", file("p.svg"), "--paper"},
         "rsvg-convert -w 1280 -o " + shellQuote(file("raster.png")) + " " +
             shellQuote(file("p.svg"))},
        {"PDF",
         {"--plot", file("p.pdf"), "--paper"},
         "pdftoppm -png -r 100 -singlefile " + shellQuote(file("p.pdf")) + " " +
             shellQuote(file("raster"))},
    };
    for (const std::vector<std::string>& run : {kRuns[0], kRuns[3]})
        for (const auto& c : cases) {
            const std::string what = run[0] + ": " + c.what;
            std::filesystem::remove(file("raster.png"));
            const auto r = runTolv(with(run, c.options));
            ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
            if (!c.rasterise.empty()) {
                int status = -1;
                shell(c.rasterise, &status);
                ASSERT_EQ(status, 0) << what;
            }
            const Raster p = readPng(file("raster.png"));
            ASSERT_GT(p.width, 0) << what;
            std::size_t white = 0, panel = 0, prompt = 0, ink = 0, red = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    const unsigned char* v = p.at(x, y);
                    white += near(v, 0xFF, 0xFF, 0xFF, 8);
                    panel += near(v, 0x55, 0x55, 0x55, 0);
                    prompt += near(v, 0xAA, 0x00, 0x00, 0);
                    ink += v[0] < 0x40 && v[1] < 0x40 && v[2] < 0x40;
                    red += near(v, 0x9A, 0x00, 0x00, 0x20);
                }
            const std::size_t all = static_cast<std::size_t>(p.width) * p.height;
            EXPECT_GT(white, all * 8 / 10) << what;
            EXPECT_LT(panel, all / 1000) << what << ": the screen's panel";
            EXPECT_EQ(prompt, 0u) << what << ": the key prompt's red";
            EXPECT_GT(ink, all / 200) << what << ": black axes and texts";
            EXPECT_GT(red, all / 2000) << what << ": the first curve";
        }
}

// The numbers in a text, in order, a dash read apart from its digits joined to them.
std::vector<std::string> numbersIn(std::string text) {
    for (const std::string dash : {"\u2014", "\u2013", "- "})
        for (std::size_t at; (at = text.find(dash)) != std::string::npos;)
            text.replace(at, dash.size(), "-");
    std::vector<std::string> found;
    std::string current;
    for (char c : text + " ") {
        const bool part = std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                          (c == '-' && current.empty());
        if (part) {
            current += c;
        } else {
            if (!current.empty() && current != "-" && current != ".") found.push_back(current);
            current.clear();
        }
    }
    return found;
}

// A paper picture of the regulation plot read by the OCR engine as its readers' programs
// show it, at a small and a large size: the legends and the angle axis's numbers come
// back exactly.
TEST_F(PictureFiles, PaperLegendsAndAxisNumbersReadExactlyAtEverySize) {
    const std::vector<std::string> run = {"regul", "--current", "100"};
    ASSERT_EQ(runTolv(with(run, {"--plot", file("p.svg"), "--paper"})).exitCode, 0);
    ASSERT_EQ(runTolv(with(run, {"--plot", file("p.pdf"), "--paper", "--page", "fit"})).exitCode,
              0);
    ASSERT_EQ(runTolv(with(run, {"--plot", file("p1.png"), "--paper"})).exitCode, 0);
    ASSERT_EQ(runTolv(with(run, {"--plot", file("p3.png"), "--paper", "--scale", "3"})).exitCode,
              0);
    const struct {
        std::string what;
        std::string rasterise; // writes raster.png; empty: `png` as it is
        std::string png;
        int width; // of the raster
        int height;
    } cases[] = {
        {"SVG at 640", "rsvg-convert -w 640 -b white -o {raster} {svg}", "", 640, 480},
        {"SVG at 1280", "rsvg-convert -w 1280 -b white -o {raster} {svg}", "", 1280, 960},
        {"PDF at 72 dpi", "pdftoppm -png -r 72 -singlefile {pdf} {stem}", "", 640, 480},
        {"PDF at 144 dpi", "pdftoppm -png -r 144 -singlefile {pdf} {stem}", "", 1280, 960},
        {"PNG of the screen", "", "p1.png", 640, 350},
        {"PNG at scale 3", "", "p3.png", 1920, 1440},
    };
    for (const auto& c : cases) {
        std::string raster = file("raster.png");
        if (c.rasterise.empty()) {
            raster = file(c.png);
        } else {
            std::string command = c.rasterise;
            const std::pair<std::string, std::string> names[] = {
                {"{raster}", shellQuote(raster)},
                {"{svg}", shellQuote(file("p.svg"))},
                {"{pdf}", shellQuote(file("p.pdf"))},
                {"{stem}", shellQuote(file("raster"))}};
            for (const auto& [name, value] : names)
                if (const auto at = command.find(name); at != std::string::npos)
                    command.replace(at, name.size(), value);
            int status = -1;
            shell(command, &status);
            ASSERT_EQ(status, 0) << c.what << ": " << command;
        }
        // The box in canvas pixels, cut from the raster, scaled to the same glyph size
        // at every raster size (`percent` of the canvas's) and smoothed, read as one block or one
        // line of numbers and their unit.
        auto read = [&](double left, double top, double right, double bottom, int mode,
                        int percent) {
            const double sx = c.width / 640.0, sy = c.height / 350.0;
            const int zoom = static_cast<int>(percent / sx);
            // Rows grown to the 4:3 shape where the raster has the screen's 350.
            const int zoomY = static_cast<int>(zoom * (c.width * 0.75) / c.height);
            const std::string command =
                "convert " + shellQuote(raster) + " -crop " +
                std::to_string(static_cast<int>((right - left) * sx)) + "x" +
                std::to_string(static_cast<int>((bottom - top) * sy)) + "+" +
                std::to_string(static_cast<int>(left * sx)) + "+" +
                std::to_string(static_cast<int>(std::ceil(top * sy))) +
                " +repage -colorspace gray -threshold 80% -filter point -resize " +
                std::to_string(zoom) + "%x" + std::to_string(zoomY) +
                "% -blur 0x3 -threshold 60% -bordercolor white -border 20 " +
                shellQuote(file("cut.png")) + " && OMP_THREAD_LIMIT=1 tesseract " +
                shellQuote(file("cut.png")) + " stdout --psm " + std::to_string(mode) +
                " -l eng -c tessedit_char_whitelist=0123456789.-A";
            return shell(command);
        };
        // The screen's own pixels (strokes on whole pixels) read best a little larger.
        const std::string legends = read(555, 65, 640, 165, 6, c.height == 350 ? 600 : 400);
        EXPECT_EQ(numbersIn(legends), (std::vector<std::string>{"1480", "592", "19.68", "100"}))
            << c.what << ": \"" << legends << "\"";
        bool axisRead = false;
        std::string axis;
        for (const double top : {280.0, 281.0})
            if (!axisRead) {
                axis = read(2, top, 560, top + 11, 7, 600); // a lone 0 needs it larger
                axisRead = numbersIn(axis) == std::vector<std::string>{"0", "180"};
            }
        EXPECT_TRUE(axisRead) << c.what << ": \"" << axis << "\"";
    }
}

TEST_F(PictureFiles, NamesAndOptionsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    const struct {
        std::vector<std::string> options;
        std::string named; // the option the message names
    } refused[] = {
        {{"--plot", file("x.svgz")}, "--plot"},
        {{"--plot", file("x")}, "--plot"},
        {{"--plot", file("x.svg"), "--scale", "2"}, "--scale"},
        {{"--plot", file("x.pdf"), "--scale", "4"}, "--scale"},
        {{"--plot", file("x.png"), "--scale", "9"}, "--scale"},
        {{"--plot", file("x.png"), "--scale", "0"}, "--scale"},
        {{"--plot", file("x.png"), "--page", "fit"}, "--page"},
        {{"--plot", file("x.pdf"), "--page", "letter"}, "--page"},
        {{"--report", file("x.png")}, "--report"},
        {{"--report", file("x.svg"), "--plot", file("y.png")}, "--report"},
        {{"--bw"}, "--bw"},
        {{"--paper"}, "--paper"},
        {{"--paper", "--report", file("x.pdf")}, "--paper"},
    };
    for (const auto& c : refused) {
        const auto r = runTolv(with(kRuns.front(), c.options));
        std::string words;
        for (const auto& o : c.options) words += " " + o;
        EXPECT_EQ(r.exitCode, 2) << words << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << words << ": the run is not made";
        EXPECT_NE(r.err.find(c.named), std::string::npos) << words << ": " << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The report's three faces are read from their files where they are installed, not
// looked up by name: a font configuration that knows no fonts at all changes nothing.
TEST_F(PictureFiles, ReportTakesItsFacesFromTheirFiles) {
    {
        std::ofstream conf(file("empty.conf"));
        conf << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    const std::string report = file("r.pdf");
    int status = -1;
    shell("FONTCONFIG_FILE=" + shellQuote(file("empty.conf")) + " " + shellQuote(TOLV_BINARY) +
              " out --given angle --values 30 --report " + shellQuote(report),
          &status);
    ASSERT_EQ(status, 0);
    const std::string fonts = shell("pdffonts " + shellQuote(report));
    for (const char* face : {"DejaVuSans-Bold", "DejaVuSans ", "DejaVuSansMono"})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << " is not embedded:\n" << fonts;
}

TEST_F(PictureFiles, ReportHoldsTheSourceDataTheTablesAndTheGraph) {
    TOLV_REQUIRE_TOOLS("pdfinfo", "pdffonts", "pdftotext", "pdftoppm");
    for (const auto& run : kRuns) {
        const std::string what = run[0] + " " + run[1] + " " + run[2];
        const std::string report = file("r.pdf");
        const auto args = with(run, {"--set", "U1=231", "--set", "Xa=0.0131"});
        const auto r = runTolv(with(args, {"--report", report}));
        ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
        int status = -1;
        const std::string info = shell("pdfinfo " + shellQuote(report), &status);
        ASSERT_EQ(status, 0) << what;
        EXPECT_NE(info.find("Page size:       595.28 x 841.89 pts (A4)"), std::string::npos)
            << info;
        EXPECT_NE(
            info.find("Keywords:        --circuit bridge --shape cos --set U1=231 --set Pxx=800 "
                      "--set Xa=0.0131"),
            std::string::npos)
            << info;
        const int pages = std::atoi(info.c_str() + info.find("Pages:") + 6);
        EXPECT_NE(shell("pdffonts " + shellQuote(report)).find("DejaVuSansMono"), std::string::npos)
            << what << ": the tables in the monospaced font, embedded";
        EXPECT_GE(pages, 2) << what;

        const std::string text =
            squeezed(shell("pdftotext -enc UTF-8 " + shellQuote(report) + " -"));
        EXPECT_NE(text.find(version() + " — расчётный отчёт"), std::string::npos) << what;
        EXPECT_NE(text.find("Текущая информация"), std::string::npos) << what;
        EXPECT_NE(text.find("Трансформатор:U1=231 В"), std::string::npos) << what;
        EXPECT_NE(text.find("Xa=0.0131 Ом"), std::string::npos) << what << ": the sheet";
        EXPECT_NE(text.find(" 0.0131 "), std::string::npos)
            << what << ": the parameter table's value text";
        EXPECT_NE(text.find("Заданные значения"), std::string::npos) << what;
        // The sheet's lines as the final selection shows them, a broken line's
        // continuation too: against the control voltage, the reference's shape.
        const bool againstVoltage =
            std::find(run.begin(), run.end(), "voltage") != run.end() && run[0] == "regul";
        EXPECT_EQ(text.find("Uоп max=10 В, косинусоидальное опорное напряжение .") !=
                      std::string::npos,
                  againstVoltage)
            << what;
        // The parameter table under its headings, each group's title whole.
        EXPECT_NE(text.find("Параметр Обозн. Значение Ед. ─── Параметры трансформатора ───"),
                  std::string::npos)
            << what;
        for (const char* group : {"вентилей", "реактора", "нагрузки"})
            EXPECT_NE(text.find(std::string("─── Параметры ") + group + " ───"), std::string::npos)
                << what << ": " << group;
        // The command, longer than a line, is broken at blanks within the margins.
        std::string typed = "Команда: tolv";
        for (const auto& a : with(args, {"--report", report})) typed += " " + a;
        EXPECT_NE(text.find(typed), std::string::npos) << what << ": " << typed;
        shell("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " + shellQuote(report) + " " +
                  shellQuote(file("first")),
              &status);
        const Raster first = readPng(file("first.png"));
        ASSERT_GT(first.width, 0) << what;
        int inkInMargin = 0;
        for (int y = 0; y < first.height; ++y)
            for (int x = first.width * 555 / 595; x < first.width; ++x)
                inkInMargin += first.at(x, y)[0] < 0x80;
        EXPECT_EQ(inkInMargin, 0) << what << ": ink in the right margin of page 1";
        EXPECT_NE(text.find("Страница 1 из " + std::to_string(pages)), std::string::npos) << what;
        EXPECT_NE(text.find("Страница " + std::to_string(pages) + " из " + std::to_string(pages)),
                  std::string::npos)
            << what;

        // Every table's caption and rows, as the table format prints them.
        const auto table = runTolv(args);
        ASSERT_EQ(table.exitCode, 0) << what;
        int lines = 0;
        for (const std::string& line : tolv::testing::linesOf(table.out)) {
            const std::string wanted = squeezed(line);
            if (wanted.find_first_not_of(" ─┌┐└┘├┤┬┴┼│") == std::string::npos) continue;
            ++lines;
            if (text.find(wanted) == std::string::npos) ADD_FAILURE() << what << ": " << line;
        }
        EXPECT_GT(lines, 10) << what;

        // The graph, on the last page, on paper: no dark panel, no key prompt, dark
        // axes and texts.
        shell("pdftoppm -png -r 50 -f " + std::to_string(pages) + " -singlefile " +
                  shellQuote(report) + " " + shellQuote(file("last")),
              &status);
        const Raster last = readPng(file("last.png"));
        int panel = 0, ink = 0;
        for (std::size_t i = 0; i + 2 < last.rgb.size(); i += 3) {
            panel += last.rgb[i] == 0x55 && last.rgb[i + 1] == 0x55 && last.rgb[i + 2] == 0x55;
            ink += last.rgb[i] < 0x60 && last.rgb[i + 1] < 0x60 && last.rgb[i + 2] < 0x60;
        }
        EXPECT_LT(panel, 50) << what << ": the screen's panel on paper";
        EXPECT_GT(ink, 500) << what << ": the graph's axes and texts";
        EXPECT_EQ(text.find("ENTER"), std::string::npos) << what << ": the key prompt";
    }
}

TEST_F(PictureFiles, ARunWithInvalidDataGetsItsReportWithoutAGraph) {
    TOLV_REQUIRE_TOOLS("pdftotext");
    const auto r = runTolv({"out", "--given", "angle", "--values", "30", "--set", "Ip=0", "--plot",
                            file("p.svg"), "--report", file("r.pdf")});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file("p.svg"))) << "no graph to draw";
    const std::string text =
        squeezed(shell("pdftotext -layout -enc UTF-8 " + shellQuote(file("r.pdf")) + " -"));
    EXPECT_NE(text.find("Неверные исходные данные !!!"), std::string::npos) << text;
    EXPECT_NE(text.find("Текущая информация"), std::string::npos);
    EXPECT_EQ(text.find("График"), std::string::npos) << text;
}

TEST_F(PictureFiles, PicturesAndReportsAreWrittenOnlyToRegularFiles) {
    for (const char* name : {"f.svg", "f.pdf", "r.pdf"})
        ASSERT_EQ(::mkfifo(file(name).c_str(), 0600), 0) << name;
    const std::vector<std::vector<std::string>> targets = {
        {"--plot", file("f.svg")}, {"--plot", file("f.pdf")}, {"--report", file("r.pdf")}};
    for (const auto& target : targets) {
        const auto r = runTolv(with(kRuns.front(), target));
        EXPECT_EQ(r.exitCode, 1) << target[1] << ": " << r.err;
        // The message names the option as well as the file, which matters when a command has both
        // --plot and --report.
        EXPECT_NE(r.err.find(target[0] + ": cannot write " + target[1]), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("FIFO"), std::string::npos) << r.err;
        EXPECT_TRUE(std::filesystem::is_fifo(target[1])) << target[1];
    }
    // Counts all entries of the folder: the three FIFOs made above. A temporary file under any
    // name would make it four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator{}),
              3)
        << "no temporary file is left";
}

// A damaged cairo found first on the library path stands for a missing one: the
// vector and scaled pictures fail in one line, the screen's picture needs no cairo.
TEST_F(PictureFiles, WithoutCairoOnlyTheScreensPictureCanBeWritten) {
    // The file put into this folder carries the name the loader looks for. The inner block that
    // writes it closes the stream, so its text is on disk before the program starts.
    std::filesystem::create_directory(folder / "lib");
    { std::ofstream(folder / "lib" / "libcairo.so.2") << "not a library"; }
    // Goes through the shell so that the library path holds for this one command and not for the
    // test itself.
    auto run = [&](const std::vector<std::string>& options) {
        std::string command = "LD_LIBRARY_PATH=" + shellQuote((folder / "lib").string()) + " " +
                              shellQuote(TOLV_BINARY);
        for (const auto& a : with(kRuns.front(), options)) command += " " + shellQuote(a);
        int status = -1;
        // The order counts: errors first go to the captured output, then the normal output is
        // dropped. The braces keep the redirection added by shell() outside, where it cannot
        // swallow the errors again.
        const std::string err = shell("{ " + command + " 2>&1 >/dev/null; }", &status);
        return std::make_pair(status, err);
    };
    for (const auto& options :
         std::vector<std::vector<std::string>>{{"--plot", file("p.svg")},
                                               {"--plot", file("p.pdf")},
                                               {"--plot", file("p.png"), "--scale", "2"},
                                               {"--report", file("r.pdf")}}) {
        const auto [status, err] = run(options);
        EXPECT_EQ(status, 1) << options[1] << ": " << err;
        EXPECT_EQ(err.rfind("tolv: " + options[0] + ": cairo is not installed: ", 0), 0u) << err;
        // One line break means a single line; the loader's own complaint must not add more.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::filesystem::exists(options[1])) << options[1];
    }
    const auto [status, err] = run({"--plot", file("screen.png")});
    EXPECT_EQ(status, 0) << err;
    // The unscaled PNG comes out whole although the same damaged library lies on the path.
    EXPECT_EQ(readPng(file("screen.png")).width, 640);
}

TEST_F(PictureFiles, WhatAFileSaysIsEnoughToComputeItAgain) {
    TOLV_REQUIRE_TOOLS("xmllint");
    const std::vector<std::string> run = {"out",   "--circuit", "zero",    "--set", "U1=231",
                                          "--set", "Ktr=1.9",   "--given", "angle", "--values",
                                          "20,40", "--format",  "json"};
    const auto first = runTolv(with(run, {"--plot", file("a.svg")}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string subject = svgElement(file("a.svg"), "subject");
    const std::string description = svgElement(file("a.svg"), "description");
    std::string typed = "tolv";
    for (const std::string& word : run) typed += " " + word;
    EXPECT_EQ(description, typed + " --plot " + file("a.svg"));

    // The parameter set alone, with the run's own options, gives the same results.
    std::vector<std::string> again = {"out"};
    std::istringstream words(subject);
    for (std::string word; words >> word;) again.push_back(word);
    again.insert(again.end(), {"--given", "angle", "--values", "20,40", "--format", "json"});
    const auto second = runTolv(again);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(nlohmann::json::parse(second.out), nlohmann::json::parse(first.out));
}

// The texts of a PNG file's iTXt chunks, by keyword.
std::map<std::string, std::string> pngTexts(const std::string& png) {
    std::map<std::string, std::string> texts;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
        const std::size_t length = std::size_t{byte(at)} << 24 | std::size_t{byte(at + 1)} << 16 |
                                   std::size_t{byte(at + 2)} << 8 | byte(at + 3);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        if (type == "iTXt") {
            // keyword \0, compression flag and method, language \0, translated keyword \0
            const std::size_t key = data.find('\0');
            const std::size_t language = data.find('\0', key + 3);
            const std::size_t translated = data.find('\0', language + 1);
            texts[data.substr(0, key)] = data.substr(translated + 1);
        }
        at += 12 + length;
    }
    return texts;
}

// A file name with a byte that is no UTF-8 (0xFF) reaches the metadata of every file
// escaped as the shell writes such bytes, $'...\xff...': each file is written and
// valid in its own reader, and the escaped name reads back to the very bytes.
TEST_F(PictureFiles, NamesThatAreNoUtf8AreWrittenEscaped) {
    TOLV_REQUIRE_TOOLS("xmllint", "pdfinfo", "pdftotext", "iconv", "bash");
    std::filesystem::create_directory(folder / "d\xff");
    const std::string data = file("d\xff/x.dat");
    ASSERT_EQ(runTolv({"save", data}).exitCode, 0);
    const std::string escaped = "$'" + file("d") + "\\xff/x.dat'";
    int status = -1;
    EXPECT_EQ(shell("bash -c " + shellQuote("printf %s " + escaped)), data);
    const struct {
        const char* name;
        std::vector<std::string> options;
    } cases[] = {{"p.svg", {"--plot"}},
                 {"p.png", {"--plot"}},
                 {"p4.png", {"--scale", "4", "--plot"}},
                 {"p.pdf", {"--plot"}},
                 {"r.pdf", {"--report"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"out", "--given", "angle", "--values",
                                         "30",  "--data",  data};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file(c.name));
        const auto r = runTolv(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string name = c.name;
        std::string said; // the command as the file keeps it
        if (name.ends_with(".svg")) {
            shell("xmllint --noout " + shellQuote(file(c.name)), &status);
            EXPECT_EQ(status, 0) << "xmllint refuses the SVG";
            said = svgElement(file(c.name), "description");
        } else if (name.ends_with(".png")) {
            const auto texts = pngTexts(tolv::fixtures::readFile(file(c.name)));
            ASSERT_TRUE(texts.count("Tolv run"));
            for (const auto& [key, text] : texts) {
                std::ofstream(file("chunk.txt"), std::ios::binary) << text;
                shell("iconv -f UTF-8 -t UTF-8 " + shellQuote(file("chunk.txt")), &status);
                EXPECT_EQ(status, 0) << key << " is not UTF-8";
            }
            said = texts.at("Tolv run");
        } else {
            said = shell("pdfinfo " + shellQuote(file(c.name)), &status);
            EXPECT_EQ(status, 0) << "pdfinfo refuses the PDF";
        }
        EXPECT_NE(said.find("--data " + escaped), std::string::npos) << said;
        if (name == "r.pdf") {
            const std::string text =
                shell("pdftotext -enc UTF-8 " + shellQuote(file(c.name)) + " -");
            EXPECT_NE(text.find("d\\xff/x.dat"), std::string::npos) << text;
        }
    }
}

// Needs no scratch folder, hence a plain test. ldd lists the libraries the program is linked with,
// directly or through others, but not those it loads while running.
TEST(PictureLibrary, TheProgramIsNotLinkedWithCairo) {
    const std::string libraries = tolv::fixtures::run("ldd " + shellQuote(TOLV_BINARY));
    // Shows that ldd really gave a list; with empty output the two checks below would pass without
    // saying anything.
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("cairo"), std::string::npos) << libraries;
    // pixman is the library cairo draws pixels with, so it would give away a link to cairo by
    // another way.
    EXPECT_EQ(libraries.find("pixman"), std::string::npos) << libraries;
}

} // namespace
