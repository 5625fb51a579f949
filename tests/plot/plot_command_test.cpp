// The --plot option of the calculation commands, through the built program.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_tolv.h"
#include "common/png_pixels.h"

using tolv::testing::runTolv;

namespace {

// Keeps a decoded PNG as packed RGB, three bytes per pixel and row after row, so that a plot can
// be judged by exact colours. The drawing tests run the program with --plot into a scratch file,
// require exit code 0, decode the file through readPng and then probe single pixels or count a
// colour within an area.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The coordinates must lie inside the picture, as nothing here checks them; the tests assert
    // the width first. In a picture 640 wide, (60, 40) starts at byte 3 * (40 * 640 + 60) = 76980.
    bool is(int x, int y, unsigned char r, unsigned char g, unsigned char b) const {
        const auto* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        return p[0] == r && p[1] == g && p[2] == b;
    }
    int count(unsigned char r, unsigned char g, unsigned char b) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += is(x, y, r, g, b);
        return n;
    }
};

Picture readPng(const std::string& path) {
    Picture pic;
    tolv::fixtures::readPngRgb(path, pic.width, pic.height, pic.rgb);
    return pic;
}

std::string tempPng(const std::string& name) {
    return tolv::testing::scratchFolder() + "/" + name + ".png";
}

} // namespace

TEST(PlotCommand, OutWritesTheColourPicture) {
    const std::string file = tempPng("out");
    // A picture left by an earlier run could otherwise pass the checks below although this run
    // wrote nothing.
    std::filesystem::remove(file);
    const auto r = runTolv({"out", "--given", "angle", "--values", "30", "--plot", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture pic = readPng(file);
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 350);
    EXPECT_TRUE(pic.is(60, 40, 0x55, 0x55, 0x55)) << "dark grey panel; see " << file;
    EXPECT_TRUE(pic.is(51, 100, 0xFF, 0xFF, 0xFF)) << "white axis";
    EXPECT_EQ(pic.count(0xAA, 0x00, 0x00), 0) << "the screen's red key prompt stays out of a file";
    // The lower bound asks for a drawn curve without fixing its exact course.
    EXPECT_GT(pic.count(0xFF, 0x55, 0x55), 100) << "light red curve 1";
    EXPECT_GT(pic.count(0xFF, 0x55, 0xFF), 100) << "light magenta limiting curve";
}

TEST(PlotCommand, BlackAndWhitePictureCarriesTheSourceData) {
    const std::string file = tempPng("out_bw");
    const auto r = runTolv({"out", "--given", "voltage", "--plot", file, "--bw"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture pic = readPng(file);
    ASSERT_EQ(pic.width, 640);
    // The same pixel is dark grey in the colour picture, so black here shows that the panel fill
    // is gone.
    EXPECT_TRUE(pic.is(60, 40, 0, 0, 0)) << "no panel; see " << file;
    EXPECT_EQ(pic.count(0xAA, 0x00, 0x00), 0) << "no prompt";
    // The strip lies below the curve panel: 35 rows of 590 pixels, of which more than 300 must be
    // white.
    int white = 0;
    for (int y = 300; y < 335; ++y)
        for (int x = 10; x < 600; ++x) white += pic.is(x, y, 0xFF, 0xFF, 0xFF);
    EXPECT_GT(white, 300) << "source-data lines";
}

TEST(PlotCommand, FailuresAreReportedInOneLine) {
    auto r = runTolv({"out", "--given", "angle", "--bw"});
    // Exit code 2 stands for options that do not go together, 1 (below) for a picture that cannot
    // be written.
    EXPECT_EQ(r.exitCode, 2) << "--bw needs --plot";
    r = runTolv({"out", "--given", "angle", "--plot", "/nonexistent-folder/x.png"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("tolv: --plot: "), std::string::npos) << r.err;
    // Exactly one newline: a second message or a usage text after the error would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(PlotCommand, EachRunDrawsItsOwnGraph) {
    // The flags are compared for equality with what is measured, so false demands that the feature
    // is absent. The last two cases differ only in --two-set, which alone brings the red curve to
    // the right of zero.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool zeroRow;        // a yellow line across the panel, where 0 V is
        bool zeroColumn;     // a yellow line at x = 301, 0 of a symmetric voltage axis
        bool redRightOfZero; // light red curve pixels at x 310 ... 550
    } cases[] = {
        {"energy_kpd",
         {"energy", "--mode", "0", "--given", "angle", "--values", "20,45"},
         false,
         false,
         true},
        {"energy_from_voltage", {"energy", "--mode", "2", "--current", "300"}, false, true, true},
        {"regul_angle", {"regul", "--current", "100"}, true, false, true},
        {"regul_voltage", {"regul", "--current", "100", "--against", "voltage"}, true, true, false},
        {"regul_two_set",
         {"regul", "--current", "100", "--against", "voltage", "--two-set"},
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        const std::string file = tempPng(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--plot", file});
        const auto r = runTolv(args);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const Picture pic = readPng(file);
        ASSERT_EQ(pic.width, 640) << c.name;
        // A zero line is recognised by its length. A row has 498 scanned pixels and must show more
        // than 400 yellow ones; column 301 has 243 and must show more than 150. The margin leaves
        // room for whatever is drawn across the line, while a short yellow stretch does not count.
        int longestYellowRow = 0, yellowColumn = 0;
        for (int y = 35; y < 278; ++y) {
            int row = 0;
            for (int x = 53; x <= 550; ++x) row += pic.is(x, y, 0xFF, 0xFF, 0x55);
            longestYellowRow = std::max(longestYellowRow, row);
            yellowColumn += pic.is(301, y, 0xFF, 0xFF, 0x55);
        }
        EXPECT_EQ(longestYellowRow > 400, c.zeroRow) << c.name << ", " << file;
        EXPECT_EQ(yellowColumn > 150, c.zeroColumn) << c.name << ", " << file;
        // Counting starts at x = 310, nine pixels right of the zero column, so a curve that merely
        // reaches zero is not taken for one that continues beyond it.
        int red = 0;
        for (int y = 35; y < 278; ++y)
            for (int x = 310; x <= 550; ++x) red += pic.is(x, y, 0xFF, 0x55, 0x55);
        EXPECT_EQ(red > 0, c.redRightOfZero) << c.name << ": " << red << ", " << file;
    }
}

// The picture says what it shows: its pixel shape (the 640 x 350 screen at 4:3), the
// program version, the run's command line and the parameter set as options, from
// which the same run computes the same numbers.
TEST(PlotCommand, PictureCarriesItsRunAndParameterSet) {
    const std::string file = tempPng("metadata");
    // Kept without --plot, because the same run is repeated further down for its numbers.
    const std::vector<std::string> run = {"regul",   "--current", "100",   "--against", "angle",
                                          "--shape", "saw",       "--set", "D2=60"};
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--plot", file});
    ASSERT_EQ(runTolv(args).exitCode, 0);

    std::map<std::string, std::string> texts;
    std::string phys;
    const std::string png = tolv::testing::slurp(file);
    // Walks the PNG chunks, starting behind the 8-byte signature. The condition guarantees that a
    // chunk's length, type and checksum, 12 bytes together, are still there before they are read.
    for (std::size_t i = 8; i + 12 <= png.size();) {
        // The length is stored with its high byte first. Without the casts to unsigned char, a
        // byte from 0x80 up could be sign-extended and spoil the sum.
        const std::size_t n = (std::size_t(static_cast<unsigned char>(png[i])) << 24) |
                              (std::size_t(static_cast<unsigned char>(png[i + 1])) << 16) |
                              (std::size_t(static_cast<unsigned char>(png[i + 2])) << 8) |
                              static_cast<unsigned char>(png[i + 3]);
        const std::string type = png.substr(i + 4, 4), data = png.substr(i + 8, n);
        if (type == "pHYs") phys = data;
        // iTXt: keyword, NUL, compression flag and method, language, NUL, translated
        // keyword, NUL, text.
        if (type == "iTXt") {
            const std::size_t key = data.find('\0');
            // Starting at key + 3 steps over the NUL and the two compression bytes. These are zero
            // themselves in an uncompressed chunk, so a search from key + 1 would stop too early.
            const std::size_t lang = data.find('\0', key + 3);
            const std::size_t text = data.find('\0', lang + 1);
            texts[data.substr(0, key)] = data.substr(text + 1);
        }
        // Besides the data, a chunk takes 12 bytes: with 13 data bytes, the one at 8 is followed
        // by the next at 33.
        i += 12 + n;
    }
    // Also catches a missing chunk, which leaves phys empty, before the fixed positions below are
    // read.
    ASSERT_EQ(phys.size(), 9u);
    // Offset 0 holds the density across, offset 4 the one down. A ratio of 48 to 35 satisfies the
    // check below: 640 / 48 * 3 and 350 / 35 * 4 both make 40.
    const auto u32 = [&](int at) {
        return (static_cast<unsigned char>(phys[at]) << 24) |
               (static_cast<unsigned char>(phys[at + 1]) << 16) |
               (static_cast<unsigned char>(phys[at + 2]) << 8) |
               static_cast<unsigned char>(phys[at + 3]);
    };
    // Pixels per unit across and down: 640 / x : 350 / y = 4 : 3.
    EXPECT_EQ(640.0 / u32(0) * 3, 350.0 / u32(4) * 4) << u32(0) << " x " << u32(4);
    EXPECT_EQ(phys[8], 0) << "unit unknown: an aspect only";

    const auto version = runTolv({"--version"});
    // The program ends its version with a newline, the stored text does not.
    EXPECT_EQ(texts["Software"] + "\n", version.out);
    std::string expectedRun = "tolv";
    // Built from args, so --plot and the file name belong to the recorded command line. The words
    // are joined by single spaces without quoting.
    for (const auto& a : args) expectedRun += " " + a;
    EXPECT_EQ(texts["Tolv run"], expectedRun);

    // The parameter options alone rebuild the parameter set of the run.
    std::vector<std::string> again = {"regul", "--current", "100", "--against", "angle"};
    std::istringstream words(texts["Tolv parameters"]);
    // Splitting at white space turns an option and its value into separate arguments, as runTolv
    // takes them.
    for (std::string w; words >> w;) again.push_back(w);
    again.insert(again.end(), {"--format", "json"});
    std::vector<std::string> original = run;
    original.insert(original.end(), {"--format", "json"});
    const auto a = runTolv(original), b = runTolv(again);
    ASSERT_EQ(b.exitCode, 0) << texts["Tolv parameters"] << ": " << b.err;
    // The whole JSON output must agree. The second run was given neither --shape nor --set
    // directly, so both can only come from the stored text.
    EXPECT_EQ(a.out, b.out) << texts["Tolv parameters"];
    EXPECT_NE(texts["Tolv parameters"].find("--shape saw"), std::string::npos);
    EXPECT_NE(texts["Tolv parameters"].find("--set D2=60"), std::string::npos);
}
