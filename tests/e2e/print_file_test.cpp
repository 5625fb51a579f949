// Printing into a file that is not a regular one, in the real program in tmux: a FIFO
// named by TOLV_PRINTER, or one in place of LPT1.TXT when there is no spooler, used
// to freeze the program in open() at "Вы уверены ?" for good. Now the print is refused
// with its reason and the program takes keys again.
#include <sys/stat.h>

#include "tmux_session.h"

namespace tolv::e2e {
namespace {

struct PrintFileCase {
    const char* name;
    bool namedByUser; // TOLV_PRINTER names the FIFO; else it is LPT1.TXT, with no lp
};

class PrintFile : public ::testing::TestWithParam<PrintFileCase> {};

TEST_P(PrintFile, AFifoIsRefusedWithoutWaiting) {
    TOLV_REQUIRE_TOOLS("tmux");
    const PrintFileCase c = GetParam();
    ProgramFolder folder(std::string("fifo_") + c.name,
                         {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    const fs::path fifo = folder.dir() / (c.namedByUser ? "printer.fifo" : "LPT1.TXT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string environment =
        c.namedByUser ? "TOLV_PRINTER=" + quoted(fifo.string()) : "-u TOLV_PRINTER";
    environment += " PATH=/nonexistent TOLV_STARTUP_DELAY_MS=0";
    // A time limit, so that a program that hangs does not outlive the test.
    const std::string command = "cd " + quoted(folder.dir().string()) +
                                " && timeout --foreground 60 env " + environment +
                                " ./tolv; echo exit-code=$?; sleep 60";
    TmuxSession tmux(std::string("fifo_") + c.name, command);
    ASSERT_TRUE(tmux.started());
    auto step = [&](const std::string& keys, const std::string& expect) {
        tmux.keys(keys);
        return tmux.waitFor(expect);
    };
    ASSERT_TRUE(tmux.waitFor("О программе")) << tmux.screen();
    // Energy at one current to its final selection, then "Печать" there.
    ASSERT_TRUE(step("Enter F7", "Расчет КПД = f(I)")) << tmux.screen();
    ASSERT_TRUE(step("Down Down Enter", "Введите значение тока")) << tmux.screen();
    tmux.type("600");
    ASSERT_TRUE(step("Enter", "КПД , cos F , Nu , X , G = f (U)")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Текущая информация")) << tmux.screen();
    ASSERT_TRUE(step("Right Enter", "Вы уверены ?")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Печать не выполнена:")) << tmux.screen();
    EXPECT_TRUE(tmux.waitFor("(FIFO)")) << tmux.screen();
    // The program goes on: the message closes, and the final selection takes keys.
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("Печать не выполнена:")) << tmux.screen();
    ASSERT_TRUE(step("Escape", "Alt+X - Выход")) << tmux.screen();
    ASSERT_TRUE(tmux.waitGone("Текущая информация")) << tmux.screen();
    EXPECT_TRUE(fs::is_fifo(fifo));
}

INSTANTIATE_TEST_SUITE_P(Destinations, PrintFile,
                         ::testing::Values(PrintFileCase{"named", true},
                                           PrintFileCase{"lpt1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolv::e2e
