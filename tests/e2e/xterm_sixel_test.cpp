// The graph screen as sixel graphics in a real terminal: xterm emulating a VT340
// under a virtual X server, the program driven by keys to the energy graph, the
// screen photographed. The dark grey panel of the picture (497 x 243 pixels of grey
// on the canvas, between the axis and the last grid line) must appear whole, at the whole factor
// the window and xterm's largest sixel image allow, centred in the window.
#include <fstream>
#include <sstream>

#include "tmux_session.h"

namespace tolv::e2e {
namespace {

struct Box {
    int width = 0, height = 0, x = 0, y = 0;
};

// "WxH+X+Y" as ImageMagick writes a bounding box.
Box parseBox(const std::string& text) {
    Box b;
    char x = 0, plus1 = 0, plus2 = 0;
    std::istringstream in(text);
    in >> b.width >> x >> b.height >> plus1 >> b.x >> plus2 >> b.y;
    return b;
}

class XtermSixel : public ::testing::Test {
protected:
    void SetUp() override {
        TOLV_REQUIRE_TOOLS("Xvfb", "xterm", "xdotool", "import", "convert");
        folder_ = std::make_unique<ProgramFolder>(
            "xterm", std::initializer_list<std::pair<const char*, const char*>>{
                         {"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
        // The server picks a free display number itself and writes it to the file.
        const fs::path number = folder_->dir() / "display";
        xvfb_ = runShell("Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>" +
                         quoted(number.string()) + " >/dev/null 2>&1 & echo $!")
                    .output;
        for (int i = 0; i < 50 && display_ < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::ifstream in(number);
            int n = -1;
            if (in >> n) display_ = n;
        }
        ASSERT_GE(display_, 0) << "Xvfb did not start";
    }
    void TearDown() override {
        if (!xterm_.empty()) runShell("kill " + xterm_);
        if (!xvfb_.empty()) runShell("kill " + xvfb_);
    }

    std::string x(const std::string& command) {
        return runShell("DISPLAY=:" + std::to_string(display_) + " " + command).output;
    }

    // Starts the program in an xterm of `geometry` cells, drives it to the graph of
    // the energy run at 600 A and returns the bounding box of the panel's colour on
    // the screen, once it has stayed the same for a moment.
    Box panelOnScreen(const std::string& geometry, const std::string& resources) {
        const std::string program =
            "cd " + folder_->dir().string() + " && env -u DISPLAY TOLV_STARTUP_DELAY_MS=0 ./tolv";
        xterm_ = x("xterm -ti vt340 " + resources + " -fa 'DejaVu Sans Mono' -fs 12 -geometry " +
                   geometry + "+0+0 -e sh -c " + quoted(program) + " >/dev/null 2>&1 & echo $!");
        while (!xterm_.empty() && std::isspace(static_cast<unsigned char>(xterm_.back())))
            xterm_.pop_back();
        std::string window;
        for (int i = 0; i < 50 && window.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            window = x("xdotool search --pid " + xterm_ + " | tail -1");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        x("xdotool windowfocus " + window);
        const char* steps[] = {"key Return", "key F7",     "key Down",   "key Down",  "key Return",
                               "type 600",   "key Return", "key Return", "key Return"};
        for (const char* step : steps) {
            x(std::string("xdotool ") + step);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        const std::string shot = (folder_->dir() / "screen.png").string();
        Box last;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            x("import -window root " + shot);
            // The panel's grey as xterm shows it (colour registers are in percent),
            // lone pixels of that grey in anti-aliased text opened away.
            const Box box =
                parseBox(runShell("convert " + shot +
                                  " -fill black +opaque '#545454' -fill white -opaque '#545454' "
                                  "-morphology Open Square:2 -format '%@' info:")
                             .output);
            if (box.width > 100 && box.height > 100 && box.width == last.width && box.x == last.x)
                return box;
            last = box;
        }
        ADD_FAILURE() << "no steady picture; last panel box " << last.width << "x" << last.height;
        return last;
    }

    std::unique_ptr<ProgramFolder> folder_;
    int display_ = -1;
    std::string xvfb_, xterm_;
};

// 140 x 40 cells (1404 x 804 pixels): 2x would be 1280 x 700, beyond the 1000 x 800
// sixel image xterm allows there, so the picture comes at 1x, centred.
TEST_F(XtermSixel, LargeWindowWithXtermsSixelLimitShowsOneToOne) {
    const Box panel = panelOnScreen("140x40", "");
    EXPECT_EQ(panel.width, 497);
    EXPECT_EQ(panel.height, 243);
    // The panel starts 53 pixels into the 640-pixel picture; the picture is centred
    // in the 1404-pixel window on whole cells of about 10 pixels.
    const int pictureLeft = panel.x - 53;
    EXPECT_NEAR(pictureLeft, (1404 - 640) / 2, 12) << panel.x;
}

// With room for a larger sixel image the picture doubles.
TEST_F(XtermSixel, LargerSixelLimitDoublesThePicture) {
    const Box panel = panelOnScreen("150x42", "-xrm 'XTerm*maxGraphicSize: 2000x2000'");
    EXPECT_EQ(panel.width, 2 * 497);
    EXPECT_EQ(panel.height, 2 * 243);
    const int pictureLeft = panel.x - 2 * 53;
    EXPECT_NEAR(pictureLeft, (1505 - 1280) / 2, 12) << panel.x;
}

} // namespace
} // namespace tolv::e2e
