// The real program with its graph in an SDL window on an X server of its own (Xvfb),
// driven from tmux and xdotool: after the window has been shown and closed, leaving
// the program prints no lost-memory line. (It used to print "Потряно 321байт !!!": the
// table of SDL's entry points, kept for the life of the process on purpose, was taken
// from new and counted as memory not given back.)
#include <cctype>

#include "tmux_session.h"
#include "virtual_display.h"

namespace tolv::e2e {
namespace {

class SdlSession : public ::testing::Test {
protected:
    void SetUp() override {
        TOLV_REQUIRE_TOOLS("tmux", "Xvfb", "xdotool");
        folder_ = std::make_unique<ProgramFolder>(
            "sdl", std::initializer_list<std::pair<const char*, const char*>>{
                       {"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
        xvfb_ = std::make_unique<VirtualDisplay>(folder_->dir(), "1024x768x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
        display_ = xvfb_->number();
    }
    std::string x(const std::string& command) { return xvfb_->run(command); }

    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<VirtualDisplay> xvfb_;
    int display_ = -1;
};

TEST_F(SdlSession, LeavingAfterAGraphWindowLosesNoMemory) {
    const std::string dir = folder_->dir().string();
    // In the sanitizer build: the X and SDL libraries keep blocks to the end, which
    // are not the program's (the line this test reads counts only the program's).
    const std::string command =
        "cd " + quoted(dir) +
        " && ASAN_OPTIONS=detect_leaks=0 DISPLAY=:" + std::to_string(display_) +
        " TOLV_GRAPHICS=sdl TOLV_STARTUP_DELAY_MS=0 TOLV_PRINTER=" + quoted(dir + "/paper.txt") +
        " ./tolv; echo exit-code=$?; sleep 60";
    TmuxSession tmux("sdl", command);
    ASSERT_TRUE(tmux.started());
    auto step = [&](const std::string& keys, const std::string& expect) {
        tmux.keys(keys);
        return tmux.waitFor(expect);
    };
    ASSERT_TRUE(tmux.waitFor("О программе")) << tmux.screen();
    ASSERT_TRUE(step("Enter F7", "Расчет КПД = f(I)")) << tmux.screen();
    ASSERT_TRUE(step("Down Down Enter", "Введите значение тока")) << tmux.screen();
    tmux.type("600");
    ASSERT_TRUE(step("Enter", "КПД , cos F , Nu , X , G = f (U)")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Текущая информация")) << tmux.screen();
    tmux.keys("Enter"); // "Графики": the window opens
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = x("xdotool search --onlyvisible --class '^tolv$' | tail -1");
        while (!window.empty() && std::isspace(static_cast<unsigned char>(window.back())))
            window.pop_back();
    }
    ASSERT_FALSE(window.empty()) << "no graph window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x("xdotool windowfocus --sync " + window);
    // Black and white, back to colour, then back to the desktop; a moment apart, as
    // a user presses them.
    for (const char* key : {"F5", "F6", "Return"}) {
        x("xdotool key --window " + window + " " + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(tmux.waitGone("Текущая информация")) << tmux.screen();
    ASSERT_TRUE(step("M-x", "exit-code=")) << tmux.screen();
    const std::string screen = tmux.screen();
    EXPECT_NE(screen.find("exit-code=0"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Потряно"), std::string::npos) << screen;
}

} // namespace
} // namespace tolv::e2e
