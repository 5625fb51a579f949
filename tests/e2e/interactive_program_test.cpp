// The real program in a terminal, as a user meets it, and its start-up checks.
#include "text/cp866.h"
#include "tmux_session.h"

namespace tolv::e2e {
namespace {

constexpr const char* kStartupLines[] = {
    "Инициализация EGAVGA.BGI", "Инициализация ALEM.CHR", "Инициализация завершена.",
    "TOLV 2.1: расчёт характеристик тиристорного преобразователя"};

std::string defaultFileWith(const std::string& u1) {
    const char* lines[] = {"Data file from Tolv ( Grambeck )",
                           "───────",
                           "220    ",
                           "800    ",
                           "0.0121 ",
                           "1.85   ",
                           "0.0039 ",
                           "───────",
                           "1.0    ",
                           "0.00021",
                           "15     ",
                           "───────",
                           "0.0023 ",
                           "0.0047 ",
                           "───────",
                           "0.00181",
                           "0.0099 ",
                           "592    ",
                           "2.5    ",
                           "───────",
                           "-10    ",
                           "10     ",
                           "C",
                           "B"};
    std::string out;
    for (int i = 0; i < 24; ++i) out += text::utf8ToCp866(i == 2 ? u1 : lines[i]) + "\r\n";
    return out;
}

TEST(InteractiveProgram, SessionThroughAboutParametersFilesAndQuit) {
    if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
    ProgramFolder folder("session", {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    // The program starts once the console shows the line before it.
    const std::string command = "cd /tmp && echo before-the-program && read -r go && "
                                "TOLV_STARTUP_DELAY_MS=0 " +
                                (folder.dir() / "tolv").string() + "; echo exit-code=$?; sleep 120";
    TmuxSession tmux("session", command);
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitFor("before-the-program")) << tmux.screen();
    tmux.keys("Enter");

    ASSERT_TRUE(tmux.waitFor("О программе")) << tmux.screen();
    std::string s = tmux.screen();
    EXPECT_NE(s.find("Программа TOLV"), std::string::npos) << s;
    EXPECT_NE(s.find("Версия 2.1"), std::string::npos) << s;
    EXPECT_NE(s.find("Дальше"), std::string::npos) << s;
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("О программе")) << tmux.screen();
    s = tmux.screen();
    EXPECT_NE(s.find("  Исходные данные  Выбор характеристик"), std::string::npos) << s;
    EXPECT_NE(s.find(" Alt+X - Выход  F10 - Меню  F5 - Ввод данных"), std::string::npos) << s;

    // F5, edit the primary voltage, confirm.
    tmux.keys("F5");
    ASSERT_TRUE(tmux.waitFor("Ввод параметров")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Смена значения")) << tmux.screen();
    tmux.type("230");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("│ 230")) << tmux.screen();
    tmux.keys("M-o");
    ASSERT_TRUE(tmux.waitGone("Ввод параметров")) << tmux.screen();

    // F2 writes the file.
    tmux.keys("F2");
    ASSERT_TRUE(tmux.waitFor("Записать файл")) << tmux.screen();
    tmux.type("E2E.DAT");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Файл записан")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("Файл записан")) << tmux.screen();
    EXPECT_EQ(fileBytes(folder.dir() / "E2E.DAT"), defaultFileWith("230"));

    // Another edit, then F3 reads the file back.
    tmux.keys("F5");
    ASSERT_TRUE(tmux.waitFor("Ввод параметров")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Смена значения")) << tmux.screen();
    tmux.type("240");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("│ 240")) << tmux.screen();
    tmux.keys("M-o");
    ASSERT_TRUE(tmux.waitGone("Ввод параметров")) << tmux.screen();
    tmux.keys("F3");
    ASSERT_TRUE(tmux.waitFor("Считать файл")) << tmux.screen();
    tmux.type("E2E.DAT");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Файл считан")) << tmux.screen();
    tmux.keys("Enter");
    tmux.keys("F5");
    ASSERT_TRUE(tmux.waitFor("│ 230")) << tmux.screen();
    tmux.keys("M-o"); // confirmed: the data count as changed again
    ASSERT_TRUE(tmux.waitGone("Ввод параметров")) << tmux.screen();

    // Alt+X asks; Yes leaves.
    tmux.keys("M-x");
    ASSERT_TRUE(tmux.waitFor("Выйти из программы ?")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("Исходные данные изменены и"), std::string::npos);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("exit-code=")) << tmux.screen();
    s = tmux.screen();
    EXPECT_NE(s.find("exit-code=0"), std::string::npos) << s;
    // The console as it was: what was printed before, the start-up lines, nothing
    // of the application's screen, no lost-memory line.
    size_t at = s.find("before-the-program");
    EXPECT_NE(at, std::string::npos) << s;
    for (const char* line : kStartupLines) {
        size_t next = s.find(line, at);
        EXPECT_NE(next, std::string::npos) << line << "\n" << s;
        at = next == std::string::npos ? at : next;
    }
    EXPECT_EQ(s.find("░"), std::string::npos) << s;
    EXPECT_EQ(s.find("Потряно"), std::string::npos) << s;
}

// The start-up checks need no terminal: they end the program before it takes one.
struct StartupCase {
    const char* tag;
    std::vector<std::pair<const char*, const char*>> files;
    std::vector<const char*> lines; // the console lines, in order
    int exitCode;
};

class StartupChecks : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupChecks, PrintTheirLinesAndEndWithTheirCode) {
    const StartupCase& c = GetParam();
    ProgramFolder folder(c.tag, {});
    const fs::path build = fs::path(TOLV_BINARY).parent_path();
    for (const auto& [from, to] : c.files) fs::copy_file(build / from, folder.dir() / to);
    // Started from another folder: the files are looked up beside the program.
    CommandResult r = runShell("cd / && TOLV_STARTUP_DELAY_MS=0 " +
                               (folder.dir() / "tolv").string() + " </dev/null");
    std::string expected;
    for (const char* l : c.lines) expected += std::string(l) + "\r\n";
    EXPECT_EQ(r.output.substr(0, expected.size()), expected) << r.output;
    EXPECT_EQ(r.status, c.exitCode) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupChecks,
    ::testing::Values(StartupCase{"nofont",
                                  {{"egavga.bgi", "egavga.bgi"}},
                                  {"Инициализация EGAVGA.BGI", "Недоступен файл ALEM.CHR !!!",
                                   "Аварийный выход."},
                                  1},
                      StartupCase{"nodriver",
                                  {{"alem.chr", "alem.chr"}},
                                  {"Недоступен файл EGAVGA.BGI !!!", "Аварийный выход."},
                                  1},
                      // Names in any letter case will do; without a terminal the program then stops
                      // after the banner.
                      StartupCase{"upper",
                                  {{"egavga.bgi", "EGAVGA.BGI"}, {"alem.chr", "Alem.Chr"}},
                                  {"Инициализация EGAVGA.BGI", "Инициализация ALEM.CHR",
                                   "Инициализация завершена.",
                                   "TOLV 2.1: расчёт характеристик тиристорного преобразователя\a"},
                                  1}));

} // namespace
} // namespace tolv::e2e
