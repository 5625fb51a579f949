// The graph screen as a plot uses it, shown through the PNG display.
#include "show/graph_screen.h"

#include <gtest/gtest.h>

#include "draw/key_codes.h"
#include "draw/test_files.h"
#include "show/png_display.h"
#include "text/literal.h"

namespace tolv::show {
namespace {

using namespace tolv::text::literals;

TEST(GraphScreen, DrawsShowsAndReadsTheKeyLoopsCodes) {
    draw::FontRegistry fonts;
    auto reg = fonts.registerFile(draw::testing::fontPath());
    ASSERT_TRUE(reg.ok()) << reg.why();
    const auto dir = draw::testing::freshTempDir("screen");
    const auto png = dir / "plot.png";
    // The script holds raw key codes, with an extended key taking two entries: 0, then its scan
    // code. So 0, 63, 0, 64 is F5 followed by F6, and the loop has to read twice for each.
    auto opened =
        GraphScreen::open(draw::testing::buildDir(), fonts,
                          std::make_unique<PngDisplay>(png, std::vector<int>{0, 63, 0, 64}));
    ASSERT_TRUE(opened) << opened.why();
    GraphScreen& screen = **opened;
    EXPECT_EQ(screen.canvas().width(), 640);
    EXPECT_EQ(screen.canvas().height(), 350);
    draw::Graphics& g = screen.graphics();
    g.setFillStyle(draw::FillStyle::solid, 15);
    g.bar(51, 10, 52, 279);
    ASSERT_TRUE(g.setTextStyle(*reg, draw::TextDirection::horizontal, 5));
    g.outTextXY(20, 5, "КПД"_866);
    screen.show();
    // Scripted codes survive the discard: the first read below still gets the 0 that starts the
    // script.
    screen.discardKeys();
    EXPECT_EQ(screen.readKey(), draw::key::extended);
    EXPECT_EQ(screen.readKey(), draw::key::f5);
    EXPECT_EQ(screen.readKey(), draw::key::extended);
    EXPECT_EQ(screen.readKey(), draw::key::f6);
    EXPECT_EQ(screen.readKey(), draw::key::enter); // the script is over: Enter ends the loop
    // The display was moved into the screen, so its own counters are reached through the screen.
    // The downcast holds because open was given a PngDisplay above.
    auto& display = static_cast<PngDisplay&>(screen.display());
    EXPECT_EQ(display.pictures(), 1);
    EXPECT_TRUE(display.lastError().empty()) << display.lastError();
    EXPECT_TRUE(std::filesystem::file_size(png) > 100);
    std::filesystem::remove_all(dir);
}

TEST(GraphScreen, MissingDriverFileIsReported) {
    draw::FontRegistry fonts;
    const auto dir = draw::testing::freshTempDir("nodriver");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir); // the current folder has none either
    auto opened = GraphScreen::open(dir, fonts, std::make_unique<PngDisplay>(dir / "x.png"));
    // Restored before the assertion, because a failing ASSERT leaves the test at once and later
    // tests would then run from the temporary folder.
    std::filesystem::current_path(previous);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.why().find("egavga.bgi"), std::string::npos) << opened.why();
    std::filesystem::remove_all(dir);
}

TEST(PngDisplay, AFailedWriteIsKeptAsTheLastError) {
    // The folder does not exist, so the picture cannot be created. The failure does not escape
    // from show as an exception; the caller learns of it by asking for lastError, which stays
    // empty after a good write.
    PngDisplay display("/nonexistent-folder/plot.png");
    display.show(draw::Canvas(2, 2), draw::Palette::ega());
    EXPECT_NE(display.lastError().find("cannot write"), std::string::npos) << display.lastError();
}

} // namespace
} // namespace tolv::show
