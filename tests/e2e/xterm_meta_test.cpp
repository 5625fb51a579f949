// Alt+X in a real xterm with its default settings, under a virtual X server: its Meta
// key sets the eighth bit of the character instead of sending Esc first, and the
// program must read that as Alt+X and end with exit code 0.
#include <cctype>
#include <fstream>

#include "common/required_tool.h"
#include "tmux_session.h"
#include "virtual_display.h"

namespace tolv::e2e {
namespace {

TEST(XtermMeta, AltXWithTheEighthBitQuits) {
    TOLV_REQUIRE_TOOLS("Xvfb", "xterm", "xdotool");
    auto trimmed = [](std::string s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
        return s;
    };
    ProgramFolder folder("xterm_meta", {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    const VirtualDisplay xvfb(folder.dir(), "1200x800x24");
    ASSERT_TRUE(xvfb.started()) << "Xvfb did not start";
    auto x = [&](const std::string& command) { return xvfb.run(command); };
    const fs::path rc = folder.dir() / "rc";
    const std::string program = "cd " + folder.dir().string() +
                                " && env -u DISPLAY TOLV_STARTUP_DELAY_MS=0 ./tolv; echo $? > " +
                                rc.string();
    const std::string xterm = trimmed(x("LANG=C.UTF-8 xterm -geometry 100x30+0+0 -e sh -c " +
                                        quoted(program) + " >/dev/null 2>&1 & echo $!"));
    std::string window;
    for (int i = 0; i < 50 && window.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = x("xdotool search --pid " + xterm + " | tail -1");
    }
    ASSERT_FALSE(window.empty()) << "no xterm window";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    x("xdotool windowfocus " + window);
    x("xdotool key Return"); // the About dialog
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x("xdotool key alt+x");
    std::string code;
    for (int i = 0; i < 100 && code.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        code = fileBytes(rc);
    }
    runShell("kill " + xterm + " 2>/dev/null");
    EXPECT_EQ(code, "0\n") << "the program did not end on Alt+X";
}

} // namespace
} // namespace tolv::e2e
