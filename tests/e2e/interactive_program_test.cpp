// The real program in a terminal, as a user meets it, and its start-up checks.
#include <set>

#include "common/default_data_file.h"
#include "text/cp866.h"
#include "tmux_session.h"

namespace tolv::e2e {
namespace {

constexpr const char* kStartupLines[] = {
    "Инициализация EGAVGA.BGI", "Инициализация ALEM.CHR", "Инициализация завершена.",
    "TOLV 2.1: расчёт характеристик тиристорного преобразователя"};

// The default data file with U1 (its third line) given as `u1`.
std::string defaultFileWith(const std::string& u1) {
    return fixtures::defaultDataFileWithLine(3, text::utf8ToCp866(u1));
}

TEST(InteractiveProgram, SessionThroughAboutParametersFilesAndQuit) {
    TOLV_REQUIRE_TOOLS("tmux");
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

// The 256-colour codes of a half-block picture as tmux reports them.
std::set<int> coloursOf(const std::string& screen) {
    std::set<int> codes;
    for (size_t at = screen.find(";5;"); at != std::string::npos; at = screen.find(";5;", at + 3))
        codes.insert(std::atoi(screen.c_str() + at + 3));
    return codes;
}

// The graph screen's key loop in the terminal's character-cell picture (Braille dots,
// texts as text): F5 and F6 switch the mode, "+" and "-" the current scale of the
// external plot, other keys do nothing, Enter leaves. Every text of the graph reads
// as text on the screen.
TEST(InteractiveProgram, GraphScreenKeysInTheCharacterCellPicture) {
    TOLV_REQUIRE_TOOLS("tmux");
    ProgramFolder folder("blocks", {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    TmuxSession tmux("blocks", "TOLV_GRAPHICS=blocks TOLV_STARTUP_DELAY_MS=0 " +
                                   (folder.dir() / "tolv").string() + "; echo exit-code=$?");
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitFor("О программе")) << tmux.screen();
    tmux.keys("Enter");
    // F6 with one angle of 30 degrees and 25 points, its table, the final selection.
    tmux.keys("F6");
    ASSERT_TRUE(tmux.waitFor("Выберите вид расчёта")) << tmux.screen();
    tmux.keys("Down Enter");
    ASSERT_TRUE(tmux.waitFor("Сколько значений взять ?")) << tmux.screen();
    tmux.type("1");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Введите значение угла")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Сколько точек расчитывать ?")) << tmux.screen();
    tmux.type("25");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("при A= 30.000град")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Текущая информация")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("Текущая информация")) << tmux.screen();

    // Each key's picture, once the screen has settled on something else than `before`.
    auto after = [&](const std::string& key, const std::string& before) {
        tmux.keys(key);
        std::string now = tmux.colourScreen();
        for (int i = 0; i < 20 && now == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            now = tmux.colourScreen();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return tmux.colourScreen();
    };
    std::string colour;
    for (int i = 0; i < 100 && coloursOf(colour).count(124) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        colour = tmux.colourScreen();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    colour = tmux.colourScreen();
    // Colour mode: the red prompt, the green title, the curves' dots, the texts as
    // text: title, axis units and numbers, legends.
    EXPECT_TRUE(coloursOf(colour).count(124)) << colour;
    const std::string text = tmux.screen();
    for (const char* shown :
         {"Внешние и ограничительная характеристики", "U,В", "I,A", "О.Х.", "гр"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    bool dots = false;
    for (std::size_t at = 0; at + 2 < text.size() && !dots; ++at)
        dots = static_cast<unsigned char>(text[at]) == 0xE2 &&
               (static_cast<unsigned char>(text[at + 1]) & 0xFC) == 0xA0; // U+2800 ... U+28FF
    EXPECT_TRUE(dots) << "Braille dots\n" << text;

    const std::string bw = after("F5", colour);
    EXPECT_EQ(coloursOf(bw), (std::set<int>{16, 231})) << bw; // white on black only
    EXPECT_EQ(after("F5", bw), bw);
    EXPECT_EQ(after("F6", bw), colour);
    const std::string zoomed = after("+", colour);
    EXPECT_NE(zoomed, colour);
    EXPECT_TRUE(coloursOf(zoomed).count(124)) << zoomed;
    EXPECT_EQ(after("-", zoomed), colour);
    EXPECT_EQ(after("-", colour), colour); // not beyond the first scale
    EXPECT_EQ(after("Escape", colour), colour);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor(" Alt+X - Выход  F10 - Меню  F5 - Ввод данных")) << tmux.screen();
    tmux.keys("M-x");
    ASSERT_TRUE(tmux.waitFor("exit-code=0")) << tmux.screen();
}

// The start-up checks need no terminal: they end the program before it takes one.
struct StartupCase {
    const char* tag;
    std::vector<std::pair<const char*, const char*>> files;
    std::vector<const char*> lines; // the console lines, in order
    int exitCode;
    long fontBytes = -1; // when not negative, the font file is cut to this size
};

class StartupChecks : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupChecks, PrintTheirLinesAndEndWithTheirCode) {
    const StartupCase& c = GetParam();
    ProgramFolder folder(c.tag, {});
    const fs::path build = fs::path(TOLV_BINARY).parent_path();
    for (const auto& [from, to] : c.files) fs::copy_file(build / from, folder.dir() / to);
    if (c.fontBytes >= 0) fs::resize_file(folder.dir() / "alem.chr", c.fontBytes);
    // Started from another folder: the files are looked up beside the program. The
    // console lines only: the reason of a refused font goes to stderr.
    CommandResult r = runShell("( cd / && TOLV_STARTUP_DELAY_MS=0 " +
                               (folder.dir() / "tolv").string() + " </dev/null 2>/dev/null )");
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
                      // A font file that opens but is cut short cannot draw a graph.
                      StartupCase{"shortfont",
                                  {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}},
                                  {"Инициализация EGAVGA.BGI", "Инициализация ALEM.CHR",
                                   "Недоступен файл ALEM.CHR !!!", "Аварийный выход."},
                                  1,
                                  100},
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
