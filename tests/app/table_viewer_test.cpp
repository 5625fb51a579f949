// The table viewer: padding of short tables, scrolling, the focus keys, and printing
// from it (the question, the lines sent, a failing printer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/printing/table_printout.h"
#include "app/views/result_rows.h"
#include "app/views/result_table.h"
#include "common/file_bytes.h"
#include "common/scratch_folder.h"
#include "common/screen_block.h"
#include "engine/table_store.h"
#include "text/cp866.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/headless_backend.h"

namespace fs = std::filesystem;
using namespace tolv;
using namespace tolv::text::literals;

namespace {

// Shows generated tables in the viewer on a headless screen and compares what appears on the
// screen, in the store and on paper. A viewer test fills the store first, because constructing the
// viewer already pads it, then queues keys and checks. execView plays that script and returns the
// command that closed the viewer. The fixture directs TOLV_PRINTER to a file in a scratch folder,
// so a printout can be read back line by line. The last test needs no screen and examines the
// prepared print lines directly.
std::string u8(const std::string& cp866) {
    return text::cp866ToUtf8(cp866);
}

using tolv::fixtures::readFile;

// A small external-characteristic table of `rows` rows.
void fillStore(engine::TableStore& t, int rows) {
    // Slots below zero hold the fixed parts: -4 the top ruler, -3 the headings, -2 the ruler under
    // them, -1 the bottom ruler and -5 an empty row for padding. Slot 0 is the caption and the
    // data rows start at 1.
    auto& s = t.StringsCharacter;
    s[-4] = "┌───┬────────┬────────────┬───────────┬───────────┬───────────────┐"_866;
    s[-3] = "│ № │  Ток,A │ U преобр.,В│ U двиг.,В │ U огран.,В│Макс.угол,град.│"_866;
    s[-2] = "├───┼────────┼────────────┼───────────┼───────────┼───────────────┤"_866;
    s[-1] = "└───┴────────┴────────────┴───────────┴───────────┴───────────────┘"_866;
    s[-5] = "│   │        │            │           │           │               │"_866;
    s[0] = "Внешние и ограничительная характеристики при A= 30.000град"_866;
    // Counting starts from zero so that the first appended row lands in slot 1, right after the
    // caption.
    t.CountCharacterStrings = 0;
    for (int k = 1; k <= rows; ++k) {
        // Numbers take two cells, so 7 becomes " 7" and 12 stays "12"; with the space that follows
        // they fill the three-cell column and the borders stay aligned.
        std::string n = k < 10 ? " " + std::to_string(k) : std::to_string(k);
        engine::appendRow(
            t, std::string("│"_866) + n +
                   std::string(
                       " │ row data                                                     │"_866));
    }
}

class TableViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tolv::fixtures::freshScratchFolder("tolv_viewer");
        // Only the path is chosen here. The file appears with the first printout, so its absence
        // shows that nothing was sent.
        paper_ = dir_ / "paper.txt";
        ::setenv("TOLV_PRINTER", paper_.c_str(), 1);
    }
    // The variable belongs to the whole process and would otherwise still point into the removed
    // folder when the next test runs.
    void TearDown() override {
        ::unsetenv("TOLV_PRINTER");
        tolv::fixtures::removeScratchFolder(dir_);
    }
    // Screen row of the viewer at (1, 1)-(78, 22) on the desktop (desktop row 0 is
    // screen row 1).
    std::string screenRow(int dialogRow) const { return u8(backend_.row(2 + dialogRow)); }

    fs::path dir_, paper_;
    tv::HeadlessBackend backend_;
    // Keeps using backend_, so it must be declared after it: members are built in order of
    // declaration and destroyed in reverse.
    tv::Application app_{backend_};
    // Built before SetUp sets TOLV_PRINTER, so these tests depend on the variable being read after
    // construction, not during it.
    app::Printer printer_{fs::temp_directory_path()};
    // The viewer works on this very store, not on a copy, so its padding can be seen here.
    engine::TableStore store_;
};

TEST_F(TableViewerTest, ShortTableIsPaddedWithEmptyRowsAndKeepsPrintedCount) {
    fillStore(store_, 3);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    // Padding raises only the number of shown rows: 3 data rows and 8 copies of slot -5 make 11.
    // The printed count stays 3, which keeps the empty rows off the paper.
    EXPECT_EQ(store_.CountPrintedStrings, 3);
    EXPECT_EQ(store_.CountCharacterStrings, 11); // list height 21 - 10
    for (int k = 4; k <= 11; ++k)
        EXPECT_EQ(store_.StringsCharacter[k], store_.StringsCharacter[-5]);
    backend_.then([&] {
        // Caption centred on row 1, headings 2-4, rows from 5, the padding rows, the
        // bottom ruler on 16. The list draws its text from its second column; the
        // ruler starts there too.
        EXPECT_TRUE(tolv::testing::screenBlockIs(backend_, 1, 2, R"(
╔═[■]════════════════════════════════════════════════════════════════════════╗
║         Внешние и ограничительная характеристики при A= 30.000град         ║
║    ┌───┬────────┬────────────┬───────────┬───────────┬───────────────┐     ║
║    │ № │  Ток,A │ U преобр.,В│ U двиг.,В │ U огран.,В│Макс.угол,град.│     ║
║    ├───┼────────┼────────────┼───────────┼───────────┼───────────────┤     ║
║    │ 1 │ row data                                                     │▲   ║
║    │ 2 │ row data                                                     │■   ║
║    │ 3 │ row data                                                     │▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▒   ║
║    │   │        │            │           │           │               │ ▼   ║
║    └───┴────────┴────────────┴───────────┴───────────┴───────────────┘     ║
║                                                                            ║
║    Дальше   ▄                    Печать   ▄                    Отмена   ▄  ║
║   ▀▀▀▀▀▀▀▀▀▀▀                   ▀▀▀▀▀▀▀▀▀▀▀                   ▀▀▀▀▀▀▀▀▀▀▀  ║
╚════════════════════════════════════════════════════════════════════════════╝
)"));
    });
    backend_.key(tv::kbEnter); // the focused list does not take Enter: the default button
    EXPECT_EQ(app_.execView(viewer), tv::cmOK);
}

// The notes of points outside the model's range stand in the row between the
// bottom ruler and the buttons, one after another, cut at the frame.
TEST_F(TableViewerTest, NotesOfPointsOutsideTheModelStandUnderTheRuler) {
    fillStore(store_, 3);
    // Together the notes need 39 + 1 + 37 = 77 characters. The dialog is 78 cells wide, and the
    // frame and one blank on either side leave 74, so the last three letters are cut off.
    const std::vector<std::string> notes = {
        std::string("* Вне модели, точки 2-3: первая причина"_866),
        std::string("* Вне модели, точки 1: вторая причина"_866)};
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_, notes);
    backend_.then([&] {
        EXPECT_NE(screenRow(17).find("║ * Вне модели, точки 2-3: первая причина * Вне модели, "
                                     "точки 1: вторая прич ║"),
                  std::string::npos)
            << screenRow(17);
        // The bottom ruler keeps its place at dialog row 16, directly above the notes; they do not
        // push the table up.
        EXPECT_NE(screenRow(16).find("└───┴"), std::string::npos);
    });
    backend_.key(tv::kbEnter);
    EXPECT_EQ(app_.execView(viewer), tv::cmOK);
}

TEST_F(TableViewerTest, ThreeRowTablePrintsEightLinesByteForByte) {
    fillStore(store_, 3);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    // Right, Right: from the list over "Дальше" to "Печать"; Enter presses it; Enter
    // answers Yes; Esc leaves the viewer.
    backend_.key(tv::kbRight);
    backend_.key(tv::kbRight);
    backend_.key(tv::kbEnter);
    backend_.then([&] { EXPECT_NE(backend_.dump().find("Вы уверены ?"), std::string::npos); });
    backend_.key(tv::kbEnter);
    backend_.then([&] {
        // Back in the viewer with "Печать" still focused.
        EXPECT_NE(screenRow(1).find("Внешние"), std::string::npos) << backend_.dump();
    });
    backend_.key(tv::kbEsc);
    EXPECT_EQ(app_.execView(viewer), tv::cmCancel);
    EXPECT_EQ(viewer.printCount(), 1);
    EXPECT_EQ(backend_.beepCount(), 1);

    const auto& s = store_.StringsCharacter;
    // The caption is indented by 3 spaces and the other lines by 5.
    std::string expected = "   " + u8(s[0]) + "\n";
    // The slots in paper order: the headings between their rulers, the data rows, and the bottom
    // ruler, slot -1, at the end. With the caption this makes 1 + 7 = 8 lines.
    for (int slot : {-4, -3, -2, 1, 2, 3, -1}) expected += "     " + u8(s[slot]) + "\n";
    std::string got = readFile(paper_);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 8);
    // No form feed is sent, so a short table does not use up a sheet of its own.
    EXPECT_EQ(got.find('\f'), std::string::npos);
}

TEST_F(TableViewerTest, AnsweringNoSendsNothingAndTheViewerStaysOpen) {
    fillStore(store_, 3);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    // Sends the print command directly, without moving the focus to the button, so the list still
    // has the focus when the question closes.
    backend_.command(app::cmPrintChar);
    backend_.key(tv::kbTab); // Yes -> No
    backend_.key(tv::kbEnter);
    backend_.command(app::cmPrintChar);
    backend_.key(tv::kbEsc); // closing the question is not Yes either
    backend_.then([&] { EXPECT_NE(screenRow(1).find("Внешние"), std::string::npos); });
    // The viewer has outlived both refusals: this Enter reaches it and closes it with cmOK.
    backend_.key(tv::kbEnter);
    EXPECT_EQ(app_.execView(viewer), tv::cmOK);
    EXPECT_EQ(viewer.printCount(), 0);
    EXPECT_FALSE(fs::exists(paper_));
}

// In "Вы уверены ?" Right reaches "Нет" (nothing printed) and Left goes back to "Да".
TEST_F(TableViewerTest, ArrowKeysAnswerTheQuestionBeforePrinting) {
    fillStore(store_, 3);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    backend_.command(app::cmPrintChar);
    backend_.key(tv::kbRight);
    backend_.key(tv::kbEnter);
    // Checked in the middle of the script, because the second half does print and the final state
    // could no longer show that the first answer sent nothing.
    backend_.then([&] {
        EXPECT_EQ(viewer.printCount(), 0);
        EXPECT_FALSE(fs::exists(paper_));
        EXPECT_EQ(backend_.dump().find("Вы уверены ?"), std::string::npos);
    });
    backend_.command(app::cmPrintChar);
    // Goes to "Нет" and back again, so the Enter that follows confirms the printing.
    backend_.key(tv::kbRight);
    backend_.key(tv::kbLeft);
    backend_.key(tv::kbEnter);
    backend_.key(tv::kbEsc);
    EXPECT_EQ(app_.execView(viewer), tv::cmCancel);
    EXPECT_EQ(viewer.printCount(), 1);
    EXPECT_TRUE(fs::exists(paper_));
}

TEST_F(TableViewerTest, LongTableScrollsAndPrintsEveryRow) {
    // More rows than the 11 the list can show, so there is something to scroll and nothing to pad.
    fillStore(store_, 26);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    EXPECT_EQ(store_.CountCharacterStrings, 26); // nothing padded
    // Moves to row 26; with 11 rows visible the first one shown is 26 - 11 + 1 = 16.
    backend_.key(tv::kbEnd);
    backend_.then([&] {
        // End shows the last eleven rows above the bottom ruler, the thumb by the lower arrow.
        EXPECT_TRUE(tolv::testing::screenBlockIs(backend_, 1, 2 + 5, R"(
║    │16 │ row data                                                     │▲   ║
║    │17 │ row data                                                     │▒   ║
║    │18 │ row data                                                     │▒   ║
║    │19 │ row data                                                     │▒   ║
║    │20 │ row data                                                     │▒   ║
║    │21 │ row data                                                     │▒   ║
║    │22 │ row data                                                     │▒   ║
║    │23 │ row data                                                     │▒   ║
║    │24 │ row data                                                     │▒   ║
║    │25 │ row data                                                     │■   ║
║    │26 │ row data                                                     │▼   ║
║    └───┴────────┴────────────┴───────────┴───────────┴───────────────┘     ║
)"));
        // The blanks make the pattern fit row 1 alone: row 11, for example, would read "│11 │".
        EXPECT_EQ(backend_.dump().find("│ 1 │"), std::string::npos);
    });
    backend_.command(app::cmPrintChar);
    backend_.key(tv::kbEnter);
    backend_.key(tv::kbEsc);
    app_.execView(viewer);
    std::string got = readFile(paper_);
    // The 5 extra lines are the caption, the three heading lines and the bottom ruler.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 26 + 5);
    // Row 1 had scrolled out of sight when printing started, yet it is on paper: the lines come
    // from the store and not from the visible part of the list.
    EXPECT_NE(got.find("     " + u8(store_.StringsCharacter[1])), std::string::npos);
}

TEST_F(TableViewerTest, LeftAndRightMoveTheFocusBetweenListAndButtons) {
    fillStore(store_, 3);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    backend_.key(tv::kbRight);
    backend_.key(tv::kbRight);
    // The focus order is the list, "Дальше", "Печать", "Отмена", so three steps to the right reach
    // the last button.
    backend_.key(tv::kbRight); // "Отмена"
    backend_.key(tv::kbLeft);
    backend_.key(tv::kbLeft); // back to "Дальше"
    backend_.key(tv::kbEnter);
    EXPECT_EQ(app_.execView(viewer), tv::cmOK);
    EXPECT_FALSE(fs::exists(paper_));

    // The second viewer gets a store of its own, because the first has already padded store_ to 11
    // rows.
    engine::TableStore other;
    fillStore(other, 3);
    app::TTableCharacteristic second(tv::Rect(1, 1, 78, 22), other, printer_);
    backend_.key(tv::kbLeft); // from the list backwards, cyclically, to "Отмена"
    backend_.key(tv::kbEnter);
    EXPECT_EQ(app_.execView(second), tv::cmCancel);
}

TEST_F(TableViewerTest, FailingPrinterIsReportedAndViewerStaysUsable) {
    fillStore(store_, 3);
    ::setenv("TOLV_PRINTER", (dir_ / "missing" / "paper.txt").c_str(), 1);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer_);
    // The folder "missing" is never created, so the paper file cannot be opened and the printout
    // fails once the question is answered.
    backend_.command(app::cmPrintChar);
    backend_.key(tv::kbEnter); // Yes
    backend_.then([&] {
        std::string screen = backend_.dump();
        EXPECT_NE(screen.find("Ошибка"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Печать не выполнена"), std::string::npos) << screen;
    });
    backend_.key(tv::kbEnter); // closes the error box
    backend_.key(tv::kbDown);
    // Items count from 0, so one Down from the first row gives 1. It also shows that the list has
    // the focus again after the error box.
    backend_.then([&] { EXPECT_EQ(viewer.list()->focusedItem(), 1); });
    backend_.key(tv::kbEnter);
    EXPECT_EQ(app_.execView(viewer), tv::cmOK);
}

TEST_F(TableViewerTest, WithoutSpoolerTheLinesGoToLpt1TxtAndTheUserIsToldWhere) {
    fillStore(store_, 3);
    ::unsetenv("TOLV_PRINTER");
    // The process number keeps test processes running at the same time out of each other's folder.
    const fs::path programDir =
        fs::temp_directory_path() / ("tolv_lp_" + std::to_string(::getpid()));
    // Printing adds to LPT1.TXT, so a file left by an earlier run would spoil the line count
    // below.
    fs::remove_all(programDir);
    fs::create_directories(programDir / "bin");
    // The value is copied into a string before PATH is changed, since setenv may invalidate the
    // pointer that getenv returned.
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    ::setenv("PATH", (programDir / "bin").c_str(), 1); // no lp to be found
    // A printer of its own instead of printer_, because LPT1.TXT is written into the folder given
    // here.
    app::Printer printer(programDir);
    app::TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), store_, printer);
    backend_.command(app::cmPrintChar);
    backend_.key(tv::kbEnter); // Yes
    backend_.then([&] {
        std::string screen = backend_.dump();
        EXPECT_NE(screen.find("Информация"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Принтер недоступен."), std::string::npos) << screen;
        EXPECT_NE(screen.find("Строки добавлены в файл"), std::string::npos) << screen;
        EXPECT_NE(screen.find((programDir / "LPT1.TXT").string()), std::string::npos) << screen;
    });
    // Two Enters are needed: the message box takes the first, and only the second reaches the
    // viewer.
    backend_.key(tv::kbEnter); // closes the message
    backend_.key(tv::kbEnter); // "Дальше"
    EXPECT_EQ(app_.execView(viewer), tv::cmOK);
    ::setenv("PATH", oldPath.c_str(), 1);
    // Read before the folder is removed, as the checks below need only the text.
    const std::string paper = readFile(programDir / "LPT1.TXT");
    fs::remove_all(programDir);
    EXPECT_EQ(std::count(paper.begin(), paper.end(), '\n'), 8);
    // Compares just the caption line. Its length is taken after conversion to UTF-8, where a
    // Cyrillic letter has two bytes.
    EXPECT_EQ(paper.substr(0, 3 + u8(store_.StringsCharacter[0]).size()),
              "   " + u8(store_.StringsCharacter[0]));
}

TEST(CharacteristicPrintLines, CaptionAndRowsAreCutAtEightyCharacters) {
    engine::TableStore t;
    fillStore(t, 2);
    t.StringsCharacter[0] = std::string(75, 'c');
    t.StringsCharacter[1] = std::string(75, 'r');
    // Set by hand, because no viewer is built here; it limits how many data rows are printed.
    t.CountPrintedStrings = 2;
    auto lines = app::characteristicPrintLines(t);
    // Caption, three heading lines, two rows and the bottom ruler make 7, which puts the first
    // data row at index 4. The test stops here on a mismatch, because the next lines use those
    // indexes.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "   " + std::string(75, 'c'));   // 78: not cut
    EXPECT_EQ(lines[4], "     " + std::string(75, 'r')); // exactly 80
    t.StringsCharacter[1] = std::string(76, 'r');        // not through storeLine
    // The indent of 5 and 76 characters make 81, one too many, so the last character is dropped.
    EXPECT_EQ(app::characteristicPrintLines(t)[4].size(), 80u);
}

} // namespace
