// Input/output failures met by the program headlessly, each in a scratch folder:
// writes into a read-only folder, onto a FIFO, a device or a protected file, midway
// through, through a link, over a file or
// into a folder that vanished after the question; reads of a folder, an unreadable
// file, a file that fails to read, a binary file and a file of 10 MB; a printer that fails; a graph
// screen that cannot open. Each gets a clear message, the old file stays as it was, and the program
// goes on: the desktop is idle again and takes the next command.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/shell/application.h"
#include "common/immutable_folder.h"
#include "draw/font_registry.h"
#include "engine/data_file.h"
#include "engine/param_table.h"
#include "engine/parameter_set.h"
#include "scratch_folder_test.h"
#include "tv/desktop.h"

namespace tolv::app {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// No window on the desktop: every cell between the menu bar and the status line is
// the background pattern.
::testing::AssertionResult desktopIdle(const tv::HeadlessBackend& b) {
    for (int y = 1; y < tv::kScreenHeight - 1; ++y)
        for (int x = 0; x < tv::kScreenWidth; ++x)
            if (b.charAt(x, y) != tv::Desktop::kPattern)
                return ::testing::AssertionFailure() << "a window is still open\n" << b.dump();
    return ::testing::AssertionSuccess();
}

// Files in `dir` whose names start with the temporary prefix of the data-file writer.
int temporaryFiles(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(".tolv-", 0) == 0) ++n;
    return n;
}

class FaultsTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        ::setenv("TOLV_PRINTER", (folder_ / "paper.txt").c_str(), 1);
        // An old file to keep: a data file of another parameter set.
        engine::State other;
        engine::SetDefaultValues(other);
        other.MyColl.ChangeValue(2, "230");
        oldBytes_ = engine::dataFileBytes(other);
    }
    void TearDown() override {
        ::unsetenv("TOLV_PRINTER");
        for (const fs::path& p : readOnly_) {
            tolv::testing::setImmutable(p, false);
            ::chmod(p.c_str(), 0755);
        }
        ScratchFolderTest::TearDown();
    }

    // Makes writes into `dir` fail: no write permission, and for root (whom
    // permissions do not stop) the immutable attribute. False when neither holds.
    bool makeReadOnly(const fs::path& dir) {
        readOnly_.push_back(dir);
        if (::chmod(dir.c_str(), 0555) != 0) return false;
        if (::geteuid() == 0 && !tolv::testing::setImmutable(dir, true)) return false;
        const fs::path probe = dir / "probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

    // Expects the message box of a fault with `text`, closes it, and proves that the
    // program goes on: the desktop is idle and the parameter dialog opens and closes.
    void expectMessageThenGoesOn(std::string_view title, std::string_view text) {
        backend.then([this, title, text] {
            EXPECT_TRUE(screenContains(backend, title));
            EXPECT_TRUE(screenContains(backend, text));
        });
        backend.key(tv::kbEnter);
        expectGoesOn();
    }
    void expectGoesOn() {
        backend.then([this] { EXPECT_TRUE(desktopIdle(backend)); });
        backend.key(tv::kbF5);
        backend.then([this] { EXPECT_TRUE(screenContains(backend, "Ввод параметров")); });
        backend.key(tv::kbEsc);
        backend.then([this] {
            EXPECT_TRUE(desktopIdle(backend));
            idleAtEnd_ = true;
        });
    }
    // Plays the script; the program must have come to the last check.
    void play() {
        runProgram();
        EXPECT_TRUE(idleAtEnd_) << "the script stopped before the program was idle again\n"
                                << backend.dump();
    }
    // The parameter table as the defaults have it.
    void expectDefaultTable() {
        engine::TMyColl defaults;
        engine::FillParamsStr(defaults);
        for (int r = 0; r < 22; ++r) EXPECT_EQ(state.MyColl.at(r).Value, defaults.at(r).Value) << r;
    }

    std::vector<fs::path> readOnly_;
    std::string oldBytes_;
    bool idleAtEnd_ = false;
};

// ---- writing ----

TEST_F(FaultsTest, SavingIntoAReadOnlyFolderIsRefusedAndKeepsTheOldFile) {
    fs::create_directories(folder_ / "RO");
    writeFile(folder_ / "RO" / "X.DAT", oldBytes_);
    if (!makeReadOnly(folder_ / "RO")) GTEST_SKIP() << "no way here to make a folder refuse writes";
    state.DataChanged = true;
    pastAbout();
    chooseName(tv::kbF2, "RO/X.DAT");
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Файл существует.")); });
    backend.key(tv::kbEnter); // Yes, overwrite
    expectMessageThenGoesOn("Ошибка", "Файл не записан:");
    play();
    EXPECT_EQ(contents(folder_ / "RO" / "X.DAT"), oldBytes_);
    EXPECT_FALSE(fs::exists(folder_ / "RO" / "X.BAK"));
    EXPECT_EQ(temporaryFiles(folder_ / "RO"), 0);
    EXPECT_TRUE(state.DataChanged) << "a failed write must not count as saved";
}

// Names that are no regular file, made in the scratch folder: each is refused before
// the question whether to replace it, says why, and stays what it was. A FIFO with no
// reader must not stop the program.
struct WriteRefusal {
    const char* name;
    std::function<void(const fs::path& target)> make;
    const char* message;
    bool (*stillThere)(const fs::path& target);
};

class WriteRefusalTest : public FaultsTest, public ::testing::WithParamInterface<WriteRefusal> {};

TEST_P(WriteRefusalTest, IsExplainedBeforeAnyQuestionAndChangesNothing) {
    const WriteRefusal& c = GetParam();
    c.make(folder_ / "T.DAT");
    state.DataChanged = true;
    pastAbout();
    chooseName(tv::kbF2, "T.DAT");
    backend.then([&] { EXPECT_FALSE(screenContains(backend, "Файл существует.")); });
    expectMessageThenGoesOn("Ошибка", c.message);
    play();
    EXPECT_TRUE(c.stillThere(folder_ / "T.DAT"));
    EXPECT_FALSE(fs::exists(folder_ / "T.BAK"));
    EXPECT_EQ(temporaryFiles(folder_), 0);
    EXPECT_TRUE(state.DataChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteRefusalTest,
    ::testing::Values(WriteRefusal{"Fifo", [](const fs::path& t) { ::mkfifo(t.c_str(), 0600); },
                                   "Это не файл, а канал (FIFO)",
                                   [](const fs::path& t) { return fs::is_fifo(t); }},
                      WriteRefusal{"LinkToADevice",
                                   [](const fs::path& t) { fs::create_symlink("/dev/null", t); },
                                   "Это не файл, а устройство",
                                   [](const fs::path& t) { return fs::is_symlink(t); }},
                      WriteRefusal{"WriteProtected",
                                   [](const fs::path& t) {
                                       writeFile(t, "protected");
                                       ::chmod(t.c_str(), 0444);
                                   },
                                   "Файл защищён от записи",
                                   [](const fs::path& t) { return contents(t) == "protected"; }}),
    [](const ::testing::TestParamInfo<WriteRefusal>& info) { return info.param.name; });

// A link to a data file: the file it points to is written (its back-up beside it),
// and the link stays a link.
TEST_F(FaultsTest, SavingThroughALinkWritesItsFileAndKeepsTheLink) {
    fs::create_directories(folder_ / "REAL");
    writeFile(folder_ / "REAL" / "X.DAT", oldBytes_);
    ::chmod((folder_ / "REAL" / "X.DAT").c_str(), 0600);
    fs::create_symlink("REAL/X.DAT", folder_ / "L.DAT");
    pastAbout();
    chooseName(tv::kbF2, "L.DAT");
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Файл существует.")); });
    backend.key(tv::kbEnter);
    expectMessageThenGoesOn("Информация", "Файл записан");
    play();
    EXPECT_TRUE(fs::is_symlink(folder_ / "L.DAT"));
    EXPECT_EQ(contents(folder_ / "REAL" / "X.DAT"), engine::dataFileBytes(state));
    EXPECT_EQ(contents(folder_ / "REAL" / "X.BAK"), oldBytes_);
    EXPECT_EQ(fs::status(folder_ / "REAL" / "X.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// A disk that runs full in the middle of the write: the file size limit makes the
// writer's second block fail as a full disk would.
TEST_F(FaultsTest, AWriteThatFailsMidwayKeepsTheOldFileAndLeavesNoTemporary) {
    writeFile(folder_ / "X.DAT", oldBytes_);
    state.DataChanged = true;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    pastAbout();
    chooseName(tv::kbF2, "X.DAT");
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Файл существует."));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    });
    backend.key(tv::kbEnter); // Yes: the write starts and fails
    backend.then([&] {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    expectMessageThenGoesOn("Ошибка", "Файл не записан:");
    play();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(contents(folder_ / "X.DAT"), oldBytes_);
    EXPECT_FALSE(fs::exists(folder_ / "X.BAK"));
    EXPECT_EQ(temporaryFiles(folder_), 0);
    EXPECT_TRUE(state.DataChanged);
}

TEST_F(FaultsTest, AFileThatVanishedAfterTheQuestionIsWrittenAfresh) {
    writeFile(folder_ / "X.DAT", oldBytes_);
    state.DataChanged = true;
    pastAbout();
    chooseName(tv::kbF2, "X.DAT");
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Файл существует."));
        fs::remove(folder_ / "X.DAT"); // gone before the user answers
    });
    backend.key(tv::kbEnter);
    expectMessageThenGoesOn("Информация", "Файл записан");
    play();
    EXPECT_EQ(contents(folder_ / "X.DAT"), engine::dataFileBytes(state));
    EXPECT_FALSE(fs::exists(folder_ / "X.BAK")) << "nothing was there to keep";
    EXPECT_EQ(temporaryFiles(folder_), 0);
    EXPECT_FALSE(state.DataChanged);
}

TEST_F(FaultsTest, AFolderThatVanishedAfterTheQuestionIsReportedAndNotMadeAgain) {
    fs::create_directories(folder_ / "SUB");
    writeFile(folder_ / "SUB" / "X.DAT", oldBytes_);
    state.DataChanged = true;
    pastAbout();
    chooseName(tv::kbF2, "SUB/X.DAT");
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Файл существует."));
        fs::remove_all(folder_ / "SUB");
    });
    backend.key(tv::kbEnter);
    expectMessageThenGoesOn("Ошибка", "Файл не записан:");
    play();
    EXPECT_FALSE(fs::exists(folder_ / "SUB"));
    EXPECT_EQ(temporaryFiles(folder_), 0);
    EXPECT_TRUE(state.DataChanged);
}

// ---- reading ----

struct ReadFault {
    const char* name;
    // Makes the file in the scratch folder; returns the name to type, or "" to skip.
    std::function<std::string(const fs::path& folder)> make;
    const char* message; // UTF-8, the first line of the box
};

class ReadFaultTest : public FaultsTest, public ::testing::WithParamInterface<ReadFault> {};

// The refusal is explained, the dialog opens again, the table and the file are as
// they were, and the program goes on.
TEST_P(ReadFaultTest, IsExplainedAndChangesNothing) {
    const ReadFault& c = GetParam();
    const std::string name = c.make(folder_);
    if (name.empty()) GTEST_SKIP() << "this fault cannot be made here";
    const bool isFile = fs::is_regular_file(name);
    const std::string before = isFile ? contents(name) : std::string();
    pastAbout();
    chooseName(tv::kbF3, name);
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Ошибка"));
        EXPECT_TRUE(screenContains(backend, c.message));
    });
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Считать файл")); });
    backend.key(tv::kbEsc);
    expectGoesOn();
    play();
    expectDefaultTable();
    EXPECT_FALSE(state.DataChanged);
    if (isFile && name.rfind("/proc/", 0) != 0) {
        EXPECT_EQ(contents(name), before);
    }
}

// A folder's name opens the folder in the dialog, as any folder chosen there; a
// folder cannot be taken for a data file.
TEST_F(FaultsTest, AFolderChosenForReadingOpensInTheDialog) {
    fs::create_directories(folder_ / "DIR.DAT");
    pastAbout();
    chooseName(tv::kbF3, "DIR.DAT");
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Считать файл"));
        EXPECT_TRUE(screenContains(backend, "DIR.DAT/*.*"));
        EXPECT_FALSE(screenContains(backend, "Ошибка"));
    });
    backend.key(tv::kbEsc);
    expectGoesOn();
    play();
    expectDefaultTable();
    EXPECT_TRUE(fs::is_directory(folder_ / "DIR.DAT"));
}

std::string tenMegabytesAfterAGoodFile(const fs::path& folder) {
    engine::State s;
    engine::SetDefaultValues(s);
    std::string bytes = engine::dataFileBytes(s);
    bytes.resize(10 * 1024 * 1024, 'x');
    writeFile(folder / "BIG.DAT", bytes);
    return "BIG.DAT";
}

std::string binaryFile(const fs::path& folder) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 151 + 7) & 0xFF);
    writeFile(folder / "BIN.DAT", bytes);
    return "BIN.DAT";
}

std::string unreadableFile(const fs::path& folder) {
    if (::geteuid() == 0) return ""; // root reads it all the same
    writeFile(folder / "LOCK.DAT", "Data file from Tolv ( Grambeck )\r\n");
    fs::permissions(folder / "LOCK.DAT", fs::perms::none);
    return "LOCK.DAT";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadFaultTest,
    ::testing::Values(
        ReadFault{"Unreadable", unreadableFile, "Файл не читается:"},
        // A file that opens and then fails to read (I/O error), also for root.
        ReadFault{"ReadError", [](const fs::path&) { return std::string("/proc/self/mem"); },
                  "Файл не читается:"},
        ReadFault{"Binary", binaryFile, "Формат файла не соответствует"},
        ReadFault{"TenMegabytes", tenMegabytesAfterAGoodFile, "Файл слишком большой"}),
    [](const ::testing::TestParamInfo<ReadFault>& info) { return std::string(info.param.name); });

// ---- printing ----

struct PrinterFault {
    const char* name;
    std::string destination; // TOLV_PRINTER, with FOLDER for the scratch folder
};

class PrinterFaultTest : public FaultsTest, public ::testing::WithParamInterface<PrinterFault> {};

// The external run with its default given values; the table and the source data are
// both printed, each failure is reported in the run, and the run and the program go on.
TEST_P(PrinterFaultTest, IsReportedAndTheRunGoesOn) {
    std::string destination = GetParam().destination;
    if (size_t at = destination.find("FOLDER"); at != std::string::npos)
        destination.replace(at, 6, folder_.string());
    ::setenv("TOLV_PRINTER", destination.c_str(), 1);
    pastAbout();
    backend.key(tv::kbF6);
    for (int i = 0; i < 5; ++i) backend.key(tv::kbEnter); // kind, count, values, points, angles
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Внешние и ограничительная")); });
    backend.key(tv::kbRight);
    backend.key(tv::kbRight); // "Печать"
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Вы уверены ?")); });
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Печать не выполнена:")); });
    backend.key(tv::kbEnter);
    // Back in the table: the remaining tables, then the final selection.
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Внешние и ограничительная")); });
    backend.key(tv::kbLeft); // "Дальше"
    for (int i = 0; i < 3; ++i) backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Текущая информация")); });
    backend.key(tv::kbRight); // "Печать" of the source data
    backend.key(tv::kbEnter);
    backend.key(tv::kbEnter); // Yes
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Печать не выполнена:")); });
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Текущая информация")); });
    backend.key(tv::kbEsc);
    expectGoesOn();
    play();
    EXPECT_FALSE(fs::exists(folder_ / "LPT1.TXT")) << "a named printer is never redirected";
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrinterFaultTest,
    ::testing::Values(PrinterFault{"CommandFails", "|false"},
                      PrinterFault{"CommandMissing", "|FOLDER/no-such-printer"},
                      PrinterFault{"FileInMissingFolder", "FOLDER/missing/paper.txt"},
                      PrinterFault{"FileIsAFolder", "FOLDER"}),
    [](const ::testing::TestParamInfo<PrinterFault>& info) {
        return std::string(info.param.name);
    });

// A print command that hangs: the program shows that printing is under way, Esc ends
// the command, the failure is reported and the run goes on.
TEST_F(FaultsTest, AHangingPrintCommandIsEndedByEsc) {
    const fs::path pid = folder_ / "pid";
    std::ofstream(folder_ / "hang")
        << "#!/bin/sh\necho $$ > " << pid.string() << "\nexec sleep 100\n";
    fs::permissions(folder_ / "hang", fs::perms::owner_all);
    ::setenv("TOLV_PRINTER", ("|" + (folder_ / "hang").string()).c_str(), 1);
    pastAbout();
    backend.key(tv::kbF6);
    for (int i = 0; i < 5; ++i) backend.key(tv::kbEnter);
    backend.key(tv::kbRight);
    backend.key(tv::kbRight); // "Печать"
    backend.key(tv::kbEnter);
    backend.key(tv::kbEnter); // Yes
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "ИДЁТ ПЕЧАТЬ"));
        EXPECT_TRUE(screenContains(backend, "Esc - прервать печать"));
    });
    backend.key(tv::kbEsc);
    backend.then([&] {
        EXPECT_TRUE(screenContains(backend, "Печать не выполнена:"));
        EXPECT_TRUE(screenContains(backend, "прервана пользователем"));
        EXPECT_FALSE(screenContains(backend, "ИДЁТ ПЕЧАТЬ"));
    });
    backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Внешние и ограничительная")); });
    backend.key(tv::kbLeft); // "Дальше"
    for (int i = 0; i < 3; ++i) backend.key(tv::kbEnter);
    backend.then([&] { EXPECT_TRUE(screenContains(backend, "Текущая информация")); });
    backend.key(tv::kbEsc);
    expectGoesOn();
    play();
    pid_t child = 0;
    std::ifstream(pid) >> child;
    ASSERT_GT(child, 0);
    EXPECT_NE(::kill(child, 0), 0) << "the print command still runs";
}

// ---- the graph screen ----

// The program's own graph screen without a window system and without a terminal of
// its own (no controlling terminal: the process runs in a session of its own). The
// child process reports through its exit code and prints the screen on a failure.
void graphScreenWithoutDisplayOrTerminal() {
    if (::setsid() < 0) std::_Exit(2);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("TOLV_GRAPHICS");
    const fs::path exeDir = fs::path(TOLV_BINARY).parent_path();
    draw::FontRegistry fonts;
    const auto font = fonts.registerFile(exeDir / "alem.chr");
    if (!font.ok()) std::_Exit(3);
    engine::State state;
    engine::SetDefaultValues(state);
    tv::HeadlessBackend backend;
    int failures = 0;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "%s\n%s\n", what, backend.dump().c_str());
            ++failures;
        }
    };
    bool idle = false;
    backend.key(tv::kbEnter); // About
    backend.key(tv::kbF6);
    for (int i = 0; i < 8; ++i) backend.key(tv::kbEnter); // to the final selection
    backend.then(
        [&] { expect(screenContains(backend, "Текущая информация"), "no final selection"); });
    backend.key(tv::kbEnter); // "Графики"
    backend.then([&] {
        expect(screenContains(backend, "Графический экран не открывается:"), "no message");
        expect(screenContains(backend, "не открылся ни один вывод графики"), "no reason");
    });
    backend.key(tv::kbEnter); // the run ends with the box
    backend.then([&] { expect(desktopIdle(backend), "desktop not idle"); });
    backend.key(tv::kbF5);
    backend.then([&] { expect(screenContains(backend, "Ввод параметров"), "no F5"); });
    backend.key(tv::kbEsc);
    backend.then([&] {
        expect(desktopIdle(backend), "desktop not idle after F5");
        idle = true;
    });
    {
        TProg prog(backend, state, ProgramEnvironment{exeDir, *font, &fonts});
        prog.run();
    }
    expect(idle, "the script stopped early");
    std::_Exit(failures == 0 && !backend.isSuspended() ? 0 : 1);
}

TEST(GraphScreenFault, WithoutDisplayOrTerminalIsReportedAndTheProgramGoesOn) {
    EXPECT_EXIT(graphScreenWithoutDisplayOrTerminal(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tolv::app
