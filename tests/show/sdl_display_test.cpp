// The SDL2 window, opened on a virtual X server (xvfb-run): the test runs itself
// again under xvfb-run, and that inner run opens the window.
#include "common/required_tool.h"
#include "show/sdl_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "draw/graphics.h"
#include "draw/key_codes.h"
#include "show/display_chooser.h"

namespace tolv::show {
namespace {

constexpr const char* kInside = "TOLV_SDL_TEST_INSIDE_XVFB";

bool insideXvfb() {
    return std::getenv(kInside) != nullptr;
}

std::string logPath() {
    return "/tmp/tolv-sdl-test-" + std::to_string(::getpid()) + ".log";
}

// Runs this test binary's SdlDisplay tests under xvfb-run; its exit status. The X and
// GL libraries SDL loads keep allocations to the end, so the leak checker of the
// sanitizer build is off in that run (address checks stay on).
int runUnderXvfb() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        // xvfb-run -a takes the first free display, and two of them started at once
        // take the same one: each test starts its search from a number of its own.
        // -noreset: a server that resets when its last client leaves refuses the
        // next connection for a moment, and the window is opened more than once.
        "xvfb-run -a -n " + std::to_string(200 + ::getpid() % 300) +
        " -s '-screen 0 1400x1000x24 -noreset' env ASAN_OPTIONS=detect_leaks=0 " +
        std::string(kInside) + "=1 '" + self + "' --gtest_filter='SdlDisplay.*' >" + logPath() +
        " 2>&1";
    return std::system(command.c_str());
}

void checkWindow() {
    auto opened = SdlDisplay::open();
    ASSERT_TRUE(opened) << opened.why();
    auto display = *std::move(opened);
    EXPECT_EQ(display->windowTitle(), "Tolv");
    EXPECT_EQ(display->scale(), 2); // 1400 x 1000: twice 640 x 350 fits, three times not
    EXPECT_FALSE(display->shownPixel(0, 0));

    draw::Canvas canvas;
    canvas.fillRect(53, 35, 550, 277, 8);
    canvas.put(100, 100, 14);
    canvas.put(639, 349, 12);
    display->show(canvas, draw::Palette::ega());
    EXPECT_EQ(display->shownPixel(100, 100), draw::Palette::ega()[14]);
    EXPECT_EQ(display->shownPixel(200, 200), draw::Palette::ega()[8]);
    EXPECT_EQ(display->shownPixel(639, 349), draw::Palette::ega()[12]);
    EXPECT_EQ(display->shownPixel(10, 10), draw::Palette::ega()[0]);
    // The canvas alone: its own pixels twice, centred in the 4:3 window.
    EXPECT_EQ(display->shownArea(), (SdlDisplay::Area{0, 130, 1280, 700}));

    // With its drawing the picture is drawn again, anti-aliased, filling the 4:3
    // window: 1280 x 960, not 1280 x 700.
    {
        draw::FontRegistry fonts;
        draw::Canvas drawn;
        draw::Drawing drawing;
        draw::Graphics g(drawn, fonts);
        g.record(&drawing);
        g.clearDevice();
        g.setFillStyle(draw::FillStyle::solid, 8);
        g.bar(53, 35, 550, 277);
        g.setFillStyle(draw::FillStyle::solid, 12);
        g.bar(600, 300, 639, 349);
        display->showDrawing(drawn, drawing, draw::Palette::ega());
        EXPECT_EQ(display->shownArea(), (SdlDisplay::Area{0, 0, 1280, 960}));
        EXPECT_EQ(display->shownPixel(200, 200), draw::Palette::ega()[8]);
        EXPECT_EQ(display->shownPixel(620, 340), draw::Palette::ega()[12]);
        EXPECT_EQ(display->shownPixel(10, 10), draw::Palette::ega()[0]);
    }

    using In = SdlDisplay::SimulatedInput;
    for (In in :
         {In::f5, In::f6, In::plus, In::keypadPlus, In::minus, In::keypadMinus, In::keypadEnter})
        display->simulate(in);
    const std::vector<int> expected{0, 63, 0, 64, '+', '+', '-', '-', 13};
    for (int code : expected) EXPECT_EQ(display->readKey(), code);

    // Keys typed before the discard are gone; the next one is read.
    display->simulate(In::f5);
    display->discardKeys();
    display->simulate(In::enter);
    EXPECT_EQ(display->readKey(), draw::key::enter);

    // Closing the window reads as Enter, then and afterwards.
    display->simulate(In::close);
    EXPECT_EQ(display->readKey(), draw::key::enter);
    EXPECT_EQ(display->readKey(), draw::key::enter);
}

TEST(SdlDisplay, WindowUnderXvfbShowsTheCanvasAndEndsOnEnter) {
    if (insideXvfb()) {
        checkWindow();
        // With a display set, the automatic choice is the window.
        auto chosen = DisplayChooser::open();
        ASSERT_TRUE(chosen) << chosen.why();
        EXPECT_EQ((*chosen)->name(), "sdl");
        return;
    }
    TOLV_REQUIRE_TOOLS("xvfb-run");
    const int status = runUnderXvfb();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see " << logPath();
    if (WEXITSTATUS(status) == 0) std::filesystem::remove(logPath());
}

TEST(SdlDisplay, MissingLibraryIsTheReason) {
    const auto display = SdlDisplay::open("libSDL2-tolv-missing.so.0");
    EXPECT_FALSE(display);
    EXPECT_NE(display.why().find("SDL2 не установлена"), std::string::npos) << display.why();
    EXPECT_NE(display.why().find("libSDL2-tolv-missing.so.0"), std::string::npos) << display.why();
}

// Without a window system that answers, SDL falls back to drivers that draw nowhere;
// the display refuses them instead of waiting on a window nobody sees. Each case runs
// in a child, with its own environment; the child's exit code says what it saw.
struct InvisibleCase {
    const char* name;
    const char* display;     // DISPLAY, nullptr to unset it
    const char* videoDriver; // SDL_VIDEODRIVER, nullptr to leave SDL to choose
};

class RefusesInvisibleWindow : public ::testing::TestWithParam<InvisibleCase> {};

TEST_P(RefusesInvisibleWindow, AndSaysWhy) {
    const auto& c = GetParam();
    if (c.display != nullptr &&
        std::filesystem::exists(std::string("/tmp/.X11-unix/X") + (c.display + 1)))
        GTEST_SKIP() << "an X server listens on " << c.display;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::unsetenv("WAYLAND_DISPLAY");
        if (c.display != nullptr)
            ::setenv("DISPLAY", c.display, 1);
        else
            ::unsetenv("DISPLAY");
        if (c.videoDriver != nullptr)
            ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
        auto display = SdlDisplay::open();
        if (display) ::_exit(1);
        ::_exit(display.why().empty() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a window was accepted, 2: no reason given";
}

INSTANTIATE_TEST_SUITE_P(NoWindowSystem, RefusesInvisibleWindow,
                         ::testing::Values(InvisibleCase{"DisplaySetButNoServer", ":65301",
                                                         nullptr},
                                           InvisibleCase{"NoDisplayAtAll", nullptr, nullptr},
                                           InvisibleCase{"OffscreenDriver", nullptr, "offscreen"},
                                           InvisibleCase{"DummyDriver", nullptr, "dummy"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolv::show
