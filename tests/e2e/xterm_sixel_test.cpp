// The graph screen as sixel graphics in a real terminal: xterm emulating a VT340
// under a virtual X server, the program driven by keys to the energy graph, the
// screen photographed. The dark grey panel of the picture (497 x 243 pixels of grey
// on the canvas, between the axis and the last grid line) must appear whole, in the
// picture drawn at the largest 4:3 size the window and xterm's largest sixel image
// allow, centred in the window; the axis numbers must read exactly even where the
// window is smaller than the canvas.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "tmux_session.h"
#include "virtual_display.h"

namespace tolv::e2e {
namespace {

struct Box {
    int width = 0, height = 0, x = 0, y = 0;
};

// The numbers in a text, in order.
std::vector<std::string> numbersIn(const std::string& text) {
    static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    std::vector<std::string> found;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), number);
         m != std::sregex_iterator(); ++m)
        found.push_back(m->str());
    return found;
}

// Whether a UTF-8 text holds a Braille pattern (U+2801 ... U+28FF: E2 A0 81 ... E2 A3 BF).
bool hasBraille(const std::string& text) {
    for (std::size_t at = 0; (at = text.find('\xe2', at)) != std::string::npos; ++at) {
        if (at + 2 >= text.size()) break;
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const auto third = static_cast<unsigned char>(text[at + 2]);
        if (second >= 0xa0 && second <= 0xa3 && !(second == 0xa0 && third == 0x80)) return true;
    }
    return false;
}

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
        TOLV_REQUIRE_TOOLS("Xvfb", "xterm", "xdotool", "import", "convert", "tesseract");
        folder_ = std::make_unique<ProgramFolder>(
            "xterm", std::initializer_list<std::pair<const char*, const char*>>{
                         {"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
        xvfb_ = std::make_unique<VirtualDisplay>(folder_->dir(), "1600x1000x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
        shot = (folder_->dir() / "screen.png").string();
    }
    void TearDown() override {
        if (!xterm_.empty()) runShell("kill " + xterm_);
        xvfb_.reset();
    }

    std::string x(const std::string& command) { return xvfb_->run(command); }

    // Starts the program in an xterm of `geometry` cells, drives it to the graph of
    // the energy run at 600 A and returns the bounding box of the panel's colour on
    // the screen, once it has stayed the same for a moment.
    Box panelOnScreen(const std::string& geometry, const std::string& resources,
                      int fontSize = 12) {
        return panelIn("xterm -ti vt340 " + resources + " -fa 'DejaVu Sans Mono' -fs " +
                           std::to_string(fontSize) + " -geometry " + geometry + "+0+0 -e",
                       "#545454");
    }

    // The same in the terminal `terminal` starts with the program's command after it;
    // `panel` is the panel's colour there.
    Box panelIn(const std::string& terminal, const std::string& panel) {
        startIn(terminal);
        return steadyPanel(panel);
    }

    // Starts the program in the terminal `terminal` starts and drives it to the graph.
    // `beforeKeys` runs once the terminal's window is there, before the first key.
    void startIn(const std::string& terminal, const std::function<void()>& beforeKeys = {}) {
        const std::string program =
            "cd " + folder_->dir().string() + " && env -u DISPLAY TOLV_STARTUP_DELAY_MS=0 ./tolv";
        xterm_ = x(terminal + " sh -c " + quoted(program) + " >/dev/null 2>&1 & echo $!");
        while (!xterm_.empty() && std::isspace(static_cast<unsigned char>(xterm_.back())))
            xterm_.pop_back();
        // The window, once the terminal has made it and can tell its size.
        std::string window;
        auto readSize = [&] {
            const std::string size = x("xdotool getwindowgeometry " + window);
            if (const auto at = size.find("Geometry: "); at != std::string::npos) {
                windowWidth_ = std::atoi(size.c_str() + at + 10);
                if (const auto by = size.find('x', at); by != std::string::npos)
                    windowHeight_ = std::atoi(size.c_str() + by + 1);
            }
        };
        windowWidth_ = windowHeight_ = 0;
        // A terminal drawn by software GL on a loaded machine can take many seconds to
        // map its window.
        for (int i = 0; i < 300 && windowHeight_ <= 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            window = x("xdotool search --pid " + xterm_ + " | tail -1");
            if (!window.empty()) readSize();
        }
        // A terminal may make a window of its own size first and replace it: the one
        // there after it has settled is the one to read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        if (const std::string settled = x("xdotool search --pid " + xterm_ + " | tail -1");
            !settled.empty())
            window = settled;
        x("xdotool windowfocus " + window);
        readSize();
        waitUntilTheProgramReadsKeys();
        if (beforeKeys) beforeKeys();
        const char* steps[] = {"key Return", "key F7",     "key Down",   "key Down",  "key Return",
                               "type 600",   "key Return", "key Return", "key Return"};
        for (const char* step : steps) {
            x(std::string("xdotool ") + step);
            // Slow enough for a sanitizer build under a loaded machine.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
    }

    // Keys typed before the program has taken its terminal over are dropped with the
    // terminal's line settings: on a loaded machine the program can start after the
    // window has settled. It reads keys once its terminal has left line editing, which
    // another process can see on the terminal device.
    void waitUntilTheProgramReadsKeys() {
        namespace fs = std::filesystem;
        for (int i = 0; i < 600; ++i) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator("/proc", ec)) {
                const std::string pid = entry.path().filename().string();
                if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
                std::ifstream comm(entry.path() / "comm");
                std::string name;
                if (!std::getline(comm, name) || name != "tolv") continue;
                if (!fs::equivalent(fs::read_symlink(entry.path() / "cwd", ec), folder_->dir(), ec))
                    continue;
                const fs::path terminal = fs::read_symlink(entry.path() / "fd" / "0", ec);
                if (ec || terminal.string().rfind("/dev/pts/", 0) != 0) continue;
                if (runShell("stty -F " + terminal.string() + " -a").output.find("-icanon") !=
                    std::string::npos)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Not seen (the program runs elsewhere, as inside tmux): the keys go as before.
    }

    // The bounding box of the panel's colour `panel` on the screen, once it has stayed
    // the same for a moment.
    // A sanitized program on a loaded machine takes many seconds to draw a large one.
    Box steadyPanel(const std::string& panel) {
        Box last;
        for (int i = 0; i < 360; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            x("import -window root " + shot);
            const Box box = panelBox(panel);
            if (box.width > 100 && box.height > 100 && box.width == last.width && box.x == last.x)
                return box;
            last = box;
        }
        ADD_FAILURE() << "no steady picture; last panel box " << last.width << "x" << last.height;
        return last;
    }

    // The bounding box of the colour `panel` in the last screenshot: the panel's grey as
    // the terminal shows it (xterm's colour registers are in percent), lone pixels of
    // that grey in anti-aliased text opened away.
    Box panelBox(const std::string& panel) {
        return parseBox(runShell("convert " + shot + " -fill black +opaque '" + panel +
                                 "' -fill white -opaque '" + panel +
                                 "' -morphology Open Square:2 -format '%@' info:")
                            .output);
    }

    // The picture the panel lies in: the panel is 497 / 640 of its width and
    // 243 / 350 of its height.
    static Box pictureOf(const Box& panel) {
        const double width = panel.width * 640.0 / 497, height = panel.height * 350.0 / 243;
        return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)),
                static_cast<int>(std::lround(panel.x - 53 * width / 640)),
                static_cast<int>(std::lround(panel.y - 35 * height / 350))};
    }

    // What the OCR engine reads in the box of the last screenshot, light text on black
    // made black on white, scaled up by `percent` and smoothed in proportion; a dash read apart
    // from its digits joined to them.
    std::string readScreen(int left, int top, int width, int height, int percent) {
        const std::string cut = (folder_->dir() / "cut.png").string();
        runShell("convert " + shot + " -crop " + std::to_string(width) + "x" +
                 std::to_string(height) + "+" + std::to_string(left) + "+" + std::to_string(top) +
                 " +repage -colorspace gray -negate -threshold 50% -filter point -resize " +
                 std::to_string(percent) + "% -blur 0x" +
                 std::to_string(std::max(1, percent / 200)) +
                 " -threshold 60% -bordercolor white -border 30 " + cut);
        std::string text =
            runShell("OMP_THREAD_LIMIT=1 tesseract " + cut + " stdout --psm 7 -l eng 2>/dev/null")
                .output;
        for (const std::string dash : {"\u2014", "\u2013"})
            for (std::size_t at; (at = text.find(dash)) != std::string::npos;)
                text.replace(at, dash.size(), "-");
        for (std::size_t at; (at = text.find("- ")) != std::string::npos;) text.erase(at + 1, 1);
        return text;
    }

    // The numbers under the horizontal axis (canvas rows 280 to 289) in the picture, as
    // read in a line cut from just under the axis bar (where the bar's edge ends
    // depends on the terminal's smoothing: the cut starts at one of three rows).
    std::vector<std::string> axisNumbers(const Box& picture) {
        const std::vector<std::string> wanted{"-400", "0", "400"};
        std::string reads;
        for (const double row : {279.6, 280.6, 281.6}) {
            const int top = picture.y + static_cast<int>(std::ceil(row * picture.height / 350));
            const int height = 12 * picture.height / 350 + 2;
            const int zoom = 600 * 336 / picture.height; // glyphs of about the same size
            const std::string read =
                readScreen(picture.x, top, picture.width * 575 / 640, height, std::max(100, zoom));
            if (numbersIn(read) == wanted) return wanted;
            reads += " \"" + read + "\"";
        }
        ADD_FAILURE() << "read" << reads;
        return {};
    }

    std::unique_ptr<ProgramFolder> folder_;
    std::string shot;
    int windowWidth_ = 0, windowHeight_ = 0; // of the terminal's window, in pixels
    std::unique_ptr<VirtualDisplay> xvfb_;
    std::string xterm_;
};

// Each case: the window, xterm's resources, the font size, and the picture's width
// the room gives (the window less the key line, in the 4:3 shape, within xterm's
// largest sixel image), within a cell.
struct WindowCase {
    const char* geometry;
    const char* resources;
    int fontSize;
    int pictureWidth;
    int windowWidth;
};

// 140 x 40 cells at 12 points (1404 x 804 pixels): xterm's sixel limit of 1000 x 1000
// binds, 1000 x 750, where whole multiples gave 640 x 350. With a larger limit the
// height binds (41 rows of 20 pixels: 1092 x 819). At 8 points 80 x 25 cells are
// 564 x 354 pixels, smaller than the canvas: 448 x 336.
const WindowCase kWindows[] = {
    {"140x40", "", 12, 1000, 1404},
    {"150x42", "-xrm 'XTerm*maxGraphicSize: 2000x2000'", 12, 1092, 1505},
    {"80x25", "", 8, 448, 564},
};

TEST_F(XtermSixel, PictureIsDrawnAtTheLargest4To3SizeCentredAndReads) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.geometry + std::string(" ") + c.resources);
        const Box panel = panelOnScreen(c.geometry, c.resources, c.fontSize);
        const Box picture = pictureOf(panel);
        EXPECT_NEAR(picture.width, c.pictureWidth, c.fontSize);
        EXPECT_NEAR(picture.height * 4.0 / 3, picture.width, 4) << "not 4:3";
        // Centred across the window, on whole cells.
        EXPECT_NEAR(picture.x, (c.windowWidth - picture.width) / 2, c.fontSize) << picture.x;
        // The numbers under the horizontal axis (canvas rows 280 to 289), grown back
        // to their canvas size where the picture is smaller.
        axisNumbers(picture);
        if (!xterm_.empty()) runShell("kill " + xterm_);
        xterm_.clear();
    }
}

// kitty (its graphics protocol, anti-aliased pictures) at a small and a large font:
// the picture in the 4:3 shape, filling the window's width or its height less the key
// line, centred, its axis numbers read exactly.
TEST_F(XtermSixel, KittyPictureIsDrawnAtTheLargest4To3SizeAndReads) {
    TOLV_REQUIRE_TOOLS("kitty");
    for (const int fontSize : {8, 14}) {
        SCOPED_TRACE("font size " + std::to_string(fontSize));
        const Box panel = panelIn(
            "LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=" + std::to_string(fontSize) +
                " -o remember_window_size=no -o initial_window_width=80c "
                "-o initial_window_height=25c -o window_padding_width=0",
            "#555555");
        const Box picture = pictureOf(panel);
        EXPECT_NEAR(picture.height * 4.0 / 3, picture.width, 4) << "not 4:3";
        ASSERT_GT(windowWidth_, 0);
        EXPECT_NEAR(picture.x, (windowWidth_ - picture.width) / 2, fontSize) << picture.x;
        EXPECT_GT(picture.width, windowWidth_ * 3 / 4) << "the picture fills the window";
        axisNumbers(picture);
        if (!xterm_.empty()) runShell("kill " + xterm_);
        xterm_.clear();
    }
}

// The program in tmux, tmux in a graphics terminal, tmux's status line at the top.
struct TmuxCase {
    const char* terminal; // the command that starts the terminal, up to tmux's command
    int rows;             // of the terminal's window
    const char* panel;    // the panel's colour in that terminal's pictures
    bool allowed;         // allow-passthrough
    int pictureWidth;     // in pixels, within a cell; 0: not checked
};

class TmuxInTerminal : public XtermSixel {
protected:
    // Where tmux allows passthrough, the picture goes past tmux to the terminal, on
    // the pane's cells below the status line, in the 4:3 shape and centred, and its
    // axis numbers read; where it does not, tmux's pane shows the graph in character
    // cells (Braille dots, its texts as text) and no picture. Either way the pane's
    // title stays as it was (tmux would take a kitty query's string for it).
    void showGraph(const TmuxCase& c) {
        const fs::path dir = folder_->dir();
        // A socket of its own for each case: the server of the case before may still be
        // on its way out.
        const std::string tmux =
            "tmux -S " +
            quoted((dir / (c.allowed ? "tmux-on.socket" : "tmux-off.socket")).string());
        std::ofstream(dir / "tmux.conf")
            << "set -g allow-passthrough " << (c.allowed ? "on" : "off")
            << "\nset -g status-position top\n";
        std::string titleBefore;
        startIn("env -u TMUX -u TMUX_PANE " + std::string(c.terminal) + " " + tmux + " -f " +
                    quoted((dir / "tmux.conf").string()) + " new-session",
                [&] {
                    // The program's desktop in the pane before the first key.
                    for (int i = 0; i < 120; ++i) {
                        if (runShell(tmux + " capture-pane -p").output.find("Alt+X") !=
                            std::string::npos)
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    }
                    titleBefore = runShell(tmux + " display -p '#{pane_title}'").output;
                });
        if (c.allowed) {
            const Box picture = pictureOf(steadyPanel(c.panel));
            EXPECT_NEAR(picture.height * 4.0 / 3, picture.width, 4) << "not 4:3";
            if (c.pictureWidth > 0) {
                EXPECT_NEAR(picture.width, c.pictureWidth, 12);
            } else {
                EXPECT_GT(picture.width, windowWidth_ * 3 / 4) << "the picture fills the pane";
            }
            EXPECT_NEAR(picture.x, (windowWidth_ - picture.width) / 2, 12) << picture.x;
            EXPECT_NEAR(picture.y, windowHeight_ / c.rows, 6) << "under the status line";
            axisNumbers(picture);
        } else {
            std::string cells;
            for (int i = 0; i < 60; ++i) {
                cells = runShell(tmux + " capture-pane -p").output;
                if (hasBraille(cells)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
            // Braille dots for the curves, the axis numbers and the keys as text.
            EXPECT_TRUE(hasBraille(cells)) << cells;
            EXPECT_NE(cells.find("-400"), std::string::npos) << cells;
            EXPECT_NE(cells.find("ENTER - продолжение"), std::string::npos) << cells;
            x("import -window root " + shot);
            // No picture: no panel of grey.
            const Box grey = panelBox(c.panel);
            EXPECT_LT(grey.width * grey.height, 100) << grey.width << "x" << grey.height;
        }
        EXPECT_FALSE(titleBefore.empty());
        EXPECT_EQ(runShell(tmux + " display -p '#{pane_title}'").output, titleBefore);
        runShell(tmux + " kill-server 2>/dev/null");
        if (!xterm_.empty()) runShell("kill " + xterm_);
        xterm_.clear();
    }
};

constexpr const char* kXtermForTmux =
    "xterm -ti vt340 -fa 'DejaVu Sans Mono' -fs 12 -geometry 100x30+0+0 -e";

// xterm's sixel graphics: 100 x 29 cells of 10 x 20 pixels less the key line give
// 746 x 560.
TEST_F(TmuxInTerminal, InXtermThePictureGoesThroughWhereTmuxAllowsIt) {
    TOLV_REQUIRE_TOOLS("tmux");
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allow-passthrough on" : "allow-passthrough off");
        showGraph({kXtermForTmux, 30, "#545454", allowed, 746});
    }
}

// kitty's graphics protocol: its query and answer pass tmux both ways.
TEST_F(TmuxInTerminal, InKittyThePictureGoesThroughWhereTmuxAllowsIt) {
    TOLV_REQUIRE_TOOLS("tmux", "kitty");
    showGraph({"LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=14 "
               "-o remember_window_size=no -o initial_window_width=100c "
               "-o initial_window_height=32c -o window_padding_width=0",
               32, "#555555", true, 0});
}

} // namespace
} // namespace tolv::e2e
