// F2 and F3 through the file dialog, in a temporary current folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/default_data_file.h"
#include "common/file_bytes.h"
#include "engine/data_file.h"
#include "scratch_folder_test.h"

namespace tolv::app {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Keys and checks are queued on the backend and played in order inside runProgram(), so each check
// sees the screen left by the keys before it. Checks placed after runProgram() see the final
// state.
class DataFileCommandsTest : public ScratchFolderTest {
protected:
    static std::string contents(const fs::path& p) { return fixtures::readFile(p); }
    static void writeFile(const fs::path& p, const std::string& bytes) {
        // The unnamed stream is closed at the end of the statement, so the bytes are on disk
        // before the program opens the file. Binary mode keeps each \r\n as given.
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// The file of the default parameter set.
std::string defaultFileBytes() {
    return fixtures::defaultDataFileBytes();
}

TEST_F(DataFileCommandsTest, SavingTheDefaultsWritesTheTwentyFourLinesAndClearsTheChange) {
    // Set by hand, so that the successful write has a change to clear.
    state.DataChanged = true;
    pastAbout();
    backend.key(tv::kbF2);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Записать файл")); });
    backend.type(cp866("DATA"));
    backend.key(tv::kbEnter);
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Информация"));
        EXPECT_TRUE(screenContains(backend, "Файл записан"));
    });
    backend.key(tv::kbEnter);
    backend.key(tv::kbAltX); // no question after the write
    EXPECT_TRUE(runProgram());
    EXPECT_FALSE(state.DataChanged);
    // Compared byte for byte, line ends included.
    EXPECT_EQ(contents(folder_ / "DATA"), defaultFileBytes());
}

// Two attempts in one run: the first is declined and must leave the folder as it was, the second
// is accepted and must leave both the new file and the backup.
TEST_F(DataFileCommandsTest, OverwriteAsksAndKeepsTheOldFileAsBackup) {
    writeFile(folder_ / "X.DAT", "old\r\n");
    pastAbout();
    chooseName(tv::kbF2, "X.DAT");
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Предупреждение"));
        EXPECT_TRUE(screenContains(backend, "Файл существует."));
        EXPECT_TRUE(screenContains(backend, "Перепмсать ?"));
    });
    // The question opens on Yes: Tab moves to No, while Enter alone accepts, as in the second
    // attempt.
    backend.key(tv::kbTab);
    backend.key(tv::kbEnter); // No: nothing written
    // Has to run between the two attempts, since the second one replaces the file and makes the
    // backup.
    backend.then([&] {
        EXPECT_EQ(contents(folder_ / "X.DAT"), "old\r\n");
        EXPECT_FALSE(fs::exists(folder_ / "X.BAK"));
    });
    chooseName(tv::kbF2, "X.DAT");
    backend.key(tv::kbEnter); // Yes
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Файл записан")); });
    backend.key(tv::kbEnter);
    runProgram();
    EXPECT_EQ(contents(folder_ / "X.DAT"), defaultFileBytes());
    EXPECT_EQ(contents(folder_ / "X.BAK"), "old\r\n");
}

// The change flag must survive a failed write, otherwise the program would take the unsaved data
// for saved.
TEST_F(DataFileCommandsTest, FailedWriteIsReportedAndChangesNothing) {
    state.DataChanged = true;
    pastAbout();
    chooseName(tv::kbF2, "/proc/tolv_data"); // no file can be made there
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Ошибка"));
        EXPECT_TRUE(screenContains(backend, "Файл не записан:"));
    });
    backend.key(tv::kbEnter);
    runProgram();
    EXPECT_TRUE(state.DataChanged);
}

TEST_F(DataFileCommandsTest, ReadingLoadsTheTextsAndTheTypes) {
    std::string bytes = defaultFileBytes();
    // The seven characters of the padded default become three, which shows that a value is loaded
    // as it stands in the file, without padding; the check on row 2 expects exactly "230".
    bytes.replace(bytes.find(cp866("220    ")), 7, "230");
    bytes.replace(bytes.size() - 6, 6, "B\r\nCxyz\r\n"); // zero circuit, sawtooth
    writeFile(folder_ / "IN.DAT", bytes);
    state.DataChanged = true;
    pastAbout();
    chooseName(tv::kbF3, "IN.DAT");
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Информация"));
        EXPECT_TRUE(screenContains(backend, "Файл считан"));
    });
    backend.key(tv::kbEnter);
    // Written again under another name, it is the same file.
    chooseName(tv::kbF2, "OUT.DAT");
    // OUT.DAT does not exist yet, so no question about overwriting comes up and this Enter closes
    // the message.
    backend.key(tv::kbEnter);
    runProgram();
    EXPECT_EQ(state.MyColl.at(2).Value, "230");
    EXPECT_EQ(state.params.TypeCirCuit, engine::tcNul);
    EXPECT_EQ(state.params.TypeBasicVoltage, engine::tvPila);
    EXPECT_FALSE(state.DataChanged);
    // The letters after C were not kept on reading, so the expected file has the bare letter; all
    // else must come back unchanged, the shortened "230" included.
    bytes.replace(bytes.find("Cxyz"), 4, "C");
    EXPECT_EQ(contents(folder_ / "OUT.DAT"), bytes);
}

// A data file whose name code page 866 cannot show: listed by its nearest letters,
// chosen from the list it is read (not taken for a wildcard).
TEST_F(DataFileCommandsTest, FileWithAForeignNameIsListedAndRead) {
    std::string bytes = defaultFileBytes();
    // Seven characters replace seven, and the check at the end expects the trailing spaces to be
    // kept.
    bytes.replace(bytes.find("220    "), 7, "230    ");
    writeFile(folder_ / "café.dat", bytes);
    pastAbout();
    backend.key(tv::kbF3);
    // No name is typed: it has to come from the list, because the shown "cafe.dat" is not the name
    // on disk.
    backend.key(tv::kbTab); // the list: its first file is the only one
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "cafe.dat")); });
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Файл считан")); });
    backend.key(tv::kbEnter);
    runProgram();
    EXPECT_EQ(state.MyColl.at(2).Value, "230    ");
}

// One file that F3 must refuse. Empty bytes mean that no file is created at all, which gives the
// case of a missing file.
struct RefusedFile {
    const char* name;
    std::string bytes;
    const char* message; // UTF-8, whole on one row of the box
};

// The fixture already derives from a test class, so only the parameter interface is added here.
class RefusedFileTest : public DataFileCommandsTest,
                        public ::testing::WithParamInterface<RefusedFile> {};

// A refused file is explained and the dialog opens again; the table is unchanged.
TEST_P(RefusedFileTest, IsExplainedAndTheDialogOpensAgain) {
    const RefusedFile& c = GetParam();
    if (!c.bytes.empty()) writeFile(folder_ / c.name, c.bytes);
    pastAbout();
    chooseName(tv::kbF3, c.name);
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Ошибка"));
        EXPECT_TRUE(screenContains(backend, c.message));
    });
    // Closes the message; the file dialog must then be back, and it takes Esc to leave it.
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Считать файл")); });
    backend.key(tv::kbEsc);
    backend.then([&] { EXPECT_FALSE(screenContains(backend, "Считать файл")); });
    runProgram();
    engine::TMyColl defaults;
    engine::FillParamsStr(defaults);
    // Compared with a freshly filled table, as the program started from the defaults; the row
    // number is printed on a mismatch.
    for (int r = 0; r < 22; ++r) EXPECT_EQ(state.MyColl.at(r).Value, defaults.at(r).Value) << r;
}

std::string withLine(int line, const std::string& text) {
    std::string bytes = defaultFileBytes();
    size_t pos = 0;
    for (int l = 1; l < line; ++l) pos = bytes.find("\r\n", pos) + 2;
    // Replaces only up to the line end, so the number of lines stays the same whatever the length
    // of the text.
    bytes.replace(pos, bytes.find("\r\n", pos) - pos, text);
    return bytes;
}

// The heading must match exactly: a small first letter or one space at the end is enough for a
// refusal. The other two cases show that the message names the line as counted in the file,
// heading included.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(RefusedFile{"NONE.DAT", "", "Такой файл не существует"},
                      RefusedFile{"CASE.DAT", withLine(1, "data file from Tolv ( Grambeck )"),
                                  "Формат файла не соответствует требуемому"},
                      RefusedFile{"BLANK.DAT", withLine(1, "Data file from Tolv ( Grambeck ) "),
                                  "Формат файла не соответствует требуемому"},
                      RefusedFile{"NUM.DAT", withLine(5, "abc"), "Строка 5: значение не число"},
                      RefusedFile{"TYPE.DAT", withLine(23, "D"),
                                  "Строка 23: ожидается буква B или C"}));

} // namespace
} // namespace tolv::app
