// The key loop of a plot in the SDL2 window on a virtual X server (xvfb-run): the test
// runs itself again under xvfb-run, and that inner run shows the external plot in the
// window, presses its keys there and reads back what the window shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runs/graphs.h"
#include "common/required_tool.h"
#include "draw/palette.h"
#include "plot/plot_fixture.h"
#include "show/sdl_display.h"

namespace tolv::plot {
using app::showSelectedGraph;
namespace {

using In = show::SdlDisplay::SimulatedInput;

constexpr const char* kInside = "TOLV_SDL_KEY_LOOP_INSIDE_XVFB";

// The window, with each key of a script pressed in it just before the loop reads;
// after each showing it notes the colours the window shows at a few pixels.
class PressingWindow : public show::Display {
public:
    struct Shown {
        draw::Rgb panel;    // inside the panel, off the grid
        draw::Rgb curveEnd; // the point of 37 A at the 40 A scale
    };
    PressingWindow(std::unique_ptr<show::SdlDisplay> window, std::vector<In> keys,
                   std::vector<Shown>& shown)
        : window_(std::move(window)), keys_(std::move(keys)), shown_(shown) {}

    std::string name() const override { return window_->name(); }
    void show(const draw::Canvas& canvas, const draw::Palette& palette) override {
        window_->show(canvas, palette);
        shown_.push_back({window_->shownPixel(75, 45).value_or(draw::Rgb{}),
                          window_->shownPixel(511, 62).value_or(draw::Rgb{})});
    }
    // A function key reads as 0 and its code: the next key is pressed after both.
    int readKey() override {
        if (!midKey_ && next_ < keys_.size()) window_->simulate(keys_[next_++]);
        const int code = window_->readKey();
        midKey_ = code == 0;
        return code;
    }
    void discardKeys() override { window_->discardKeys(); }

private:
    std::unique_ptr<show::SdlDisplay> window_;
    std::vector<In> keys_;
    std::size_t next_ = 0;
    bool midKey_ = false;
    std::vector<Shown>& shown_;
};

class SdlKeyLoopTest : public test_support::PlotFixture {
protected:
    void pressInTheWindow() {
        auto opened = show::SdlDisplay::open();
        ASSERT_TRUE(opened) << opened.why();
        auto window = *std::move(opened);
        externalRun();
        std::vector<PressingWindow::Shown> shown;
        const tolv::os::Result<> result = showSelectedGraph(
            state_, unit_,
            std::make_unique<PressingWindow>(
                std::move(window),
                std::vector<In>{In::f5, In::f6, In::plus, In::keypadMinus, In::enter, In::f5},
                shown));
        ASSERT_TRUE(result) << result.why();
        const draw::Palette& ega = draw::Palette::ega();
        // Colour, black and white, colour, 25 A scale, 40 A again; Enter leaves, and the
        // F5 after it is never read.
        ASSERT_EQ(shown.size(), 5u);
        const draw::Rgb panel[] = {ega[8], ega[0], ega[8], ega[8], ega[8]};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown[i].panel, panel[i]) << "showing " << i;
        EXPECT_EQ(shown[0].curveEnd, ega[12]);
        EXPECT_EQ(shown[1].curveEnd, ega[15]);
        EXPECT_EQ(shown[2].curveEnd, ega[12]);
        EXPECT_NE(shown[3].curveEnd, ega[12]) << "at 25 A the curve stops at the panel's edge";
        EXPECT_EQ(shown[4].curveEnd, ega[12]);
    }
};

// The log of the inner run, in a folder of this test's own.
std::string logPath() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tolv-sdl-key-loop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "inner.log").string();
}

TEST_F(SdlKeyLoopTest, ModesAndScaleChangeInTheWindowAndEnterLeaves) {
    if (std::getenv(kInside)) {
        pressInTheWindow();
        return;
    }
    TOLV_REQUIRE_TOOLS("xvfb-run");
    // The X and GL libraries keep allocations to the end: no leak check in that run.
    const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        // xvfb-run -a takes the first free display, and two of them started at once
        // take the same one: each test starts its search from a number of its own.
        // -noreset: a server that resets when its last client leaves refuses the
        // next connection for a moment, and the window is opened more than once.
        "xvfb-run -a -n " + std::to_string(600 + ::getpid() % 300) +
        " -s '-screen 0 1400x1000x24 -noreset' env ASAN_OPTIONS=detect_leaks=0 " +
        std::string(kInside) + "=1 '" + self + "' --gtest_filter='SdlKeyLoopTest.*' >" + logPath() +
        " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see " << logPath();
    if (WEXITSTATUS(status) == 0)
        std::filesystem::remove_all(std::filesystem::path(logPath()).parent_path());
}

} // namespace
} // namespace tolv::plot
