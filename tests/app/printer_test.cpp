// The printer's destinations: TOLV_PRINTER as a file or a command, the spooler `lp`
// looked up on PATH, and LPT1.TXT when the spooler is missing or fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/printing/printer.h"
#include "common/file_bytes.h"
#include "common/scratch_folder.h"
#include "text/literal.h"

namespace fs = std::filesystem;
using namespace tolv::app;
using namespace tolv::text::literals;

namespace {

using tolv::fixtures::readFile;

// The stream is a temporary, so the file is closed at the end of this statement. That matters
// because Linux refuses to execute a file that is still open for writing.
void writeScript(const fs::path& p, const std::string& body) {
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    // The execute bit is needed because the tests run the script by name, not through an
    // interpreter.
    fs::permissions(p, fs::perms::owner_all);
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tolv::fixtures::freshScratchFolder("tolv_printer");
        fs::create_directories(dir_ / "bin");
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::unsetenv("TOLV_PRINTER");
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("TOLV_PRINTER");
        tolv::fixtures::removeScratchFolder(dir_);
    }
    // Only our own bin folder on PATH (plus /bin for the scripts' shell).
    void onlyOurBin() { ::setenv("PATH", (dir_ / "bin").c_str(), 1); }

    fs::path dir_;
    std::string oldPath_;
};

// Input is in the program's single-byte encoding, while the output is expected in UTF-8. The empty
// third line must still come out as a line, hence the two newlines at the end of kUtf8.
const std::vector<std::string> kLines{std::string("   Таблица"_866), std::string("     ┌─┐"_866),
                                      std::string()};
const std::string kUtf8 = "   Таблица\n     ┌─┐\n\n";

TEST_F(PrinterTest, EnvironmentFileGetsUtf8LinesAppended) {
    fs::path out = dir_ / "paper.txt";
    ::setenv("TOLV_PRINTER", out.c_str(), 1);
    Printer printer(dir_);
    PrintResult r = printer.print(kLines);
    ASSERT_TRUE(r) << r.why();
    EXPECT_EQ(r->outcome, Printed::Outcome::WrittenToFile);
    EXPECT_FALSE(r->spoolerFallback);
    ASSERT_TRUE(printer.print(kLines));
    EXPECT_EQ(readFile(out), kUtf8 + kUtf8);
    EXPECT_FALSE(fs::exists(dir_ / "LPT1.TXT"));
}

TEST_F(PrinterTest, EnvironmentCommandReadsLinesWithoutShell) {
    fs::path out = dir_ / "piped.txt";
    writeScript(dir_ / "bin" / "catto", "/bin/cat > \"$1\"");
    onlyOurBin();
    // Through a shell the ";" would start a second command.
    fs::path marker = dir_ / "marker";
    ::setenv("TOLV_PRINTER", ("|catto  " + out.string() + " ;touch " + marker.string()).c_str(), 1);
    PrintResult r = Printer(dir_).print(kLines);
    ASSERT_TRUE(r) << r.why();
    EXPECT_EQ(r->outcome, Printed::Outcome::Printed);
    EXPECT_EQ(readFile(out), kUtf8);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(PrinterTest, FailingCommandIsReportedNotRedirected) {
    writeScript(dir_ / "bin" / "refuse", "exit 3");
    onlyOurBin();
    ::setenv("TOLV_PRINTER", "|refuse", 1);
    PrintResult r = Printer(dir_).print(kLines);
    ASSERT_FALSE(r);
    EXPECT_NE(r.why().find("3"), std::string::npos) << r.why();
    EXPECT_FALSE(fs::exists(dir_ / "LPT1.TXT"));
}

TEST_F(PrinterTest, MissingCommandAndUnwritableFileFail) {
    onlyOurBin();
    ::setenv("TOLV_PRINTER", "|no-such-printer-command", 1);
    EXPECT_FALSE(Printer(dir_).print(kLines));
    ::setenv("TOLV_PRINTER", "|", 1);
    EXPECT_FALSE(Printer(dir_).print(kLines));
    ::setenv("TOLV_PRINTER", (dir_ / "no" / "such" / "dir.txt").c_str(), 1);
    PrintResult r = Printer(dir_).print(kLines);
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.why().empty());
}

TEST_F(PrinterTest, CommandThatStopsReadingDoesNotEndTheProgram) {
    // The reader quits at once; the many lines hit a closed pipe (SIGPIPE).
    writeScript(dir_ / "bin" / "deaf", "exec 0<&-; exit 0");
    onlyOurBin();
    ::setenv("TOLV_PRINTER", "|deaf", 1);
    std::vector<std::string> many(20000, std::string(79, 'x'));
    PrintResult r = Printer(dir_).print(many);
    ASSERT_FALSE(r);
}

TEST_F(PrinterTest, SpoolerTakesTheLines) {
    fs::path out = dir_ / "spooled.txt";
    writeScript(dir_ / "bin" / "lp", "/bin/cat > " + out.string());
    onlyOurBin();
    PrintResult r = Printer(dir_).print(kLines);
    ASSERT_TRUE(r) << r.why();
    EXPECT_EQ(r->outcome, Printed::Outcome::Printed);
    EXPECT_EQ(readFile(out), kUtf8);
    EXPECT_FALSE(fs::exists(dir_ / "LPT1.TXT"));
}

TEST_F(PrinterTest, MissingOrFailingSpoolerFallsBackToLpt1InProgramFolder) {
    onlyOurBin(); // no lp at all
    PrintResult r = Printer(dir_).print(kLines);
    ASSERT_TRUE(r) << r.why();
    EXPECT_EQ(r->outcome, Printed::Outcome::WrittenToFile);
    EXPECT_TRUE(r->spoolerFallback);
    EXPECT_EQ(fs::path(r->where), dir_ / "LPT1.TXT");
    EXPECT_EQ(readFile(dir_ / "LPT1.TXT"), kUtf8);

    writeScript(dir_ / "bin" / "lp", "/bin/cat >/dev/null; exit 1"); // no default printer
    r = Printer(dir_).print(kLines);
    ASSERT_TRUE(r) << r.why();
    EXPECT_EQ(r->outcome, Printed::Outcome::WrittenToFile);
    EXPECT_TRUE(r->spoolerFallback);
    EXPECT_EQ(readFile(dir_ / "LPT1.TXT"), kUtf8 + kUtf8);
}

// A print file is opened without waiting (a FIFO with no reader would block its
// open for good) and only a regular file is taken, or a character device the user
// named; what is refused says what it is, and nothing is written elsewhere instead.
TEST_F(PrinterTest, OnlyARegularFileOrANamedDeviceIsPrintedInto) {
    onlyOurBin(); // no lp: LPT1.TXT is the destination without TOLV_PRINTER
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    struct Case {
        const char* what;
        std::string printer;  // TOLV_PRINTER, empty: unset
        const char* lpt1Link; // LPT1.TXT made a link to this, or nullptr
        bool printed;
        const char* said; // in the reason, when refused
    };
    const Case cases[] = {
        {"FIFO named by the user", (dir_ / "fifo").string(), nullptr, false, "канал (FIFO)"},
        {"LPT1.TXT a FIFO", "", "fifo", false, "канал (FIFO)"},
        {"folder named by the user", (dir_ / "folder").string(), nullptr, false, "папка"},
        {"LPT1.TXT a link to a device", "", "/dev/null", false, "устройство"},
        {"device named by the user", "/dev/null", nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "LPT1.TXT");
        if (c.lpt1Link) fs::create_symlink(c.lpt1Link, dir_ / "LPT1.TXT");
        if (c.printer.empty())
            ::unsetenv("TOLV_PRINTER");
        else
            ::setenv("TOLV_PRINTER", c.printer.c_str(), 1);
        const PrintResult r = Printer(dir_).print(kLines);
        if (c.printed) {
            ASSERT_TRUE(r) << r.why();
            EXPECT_EQ(r->outcome, Printed::Outcome::WrittenToFile);
        } else {
            ASSERT_FALSE(r);
            EXPECT_NE(r.why().find(c.said), std::string::npos) << r.why();
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// Whether process `pid` has gone (a zombie left to another parent counts as gone).
bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    if (text.empty()) return true;
    // The command name stands in parentheses and may itself contain one, so the last is sought. In
    // "123 (sleep) Z 1" it is at index 10 and the state letter at 12.
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// A command that never finishes (and never reads): ended by the time limit, by the
// caller's wish, with every process it started, even with more lines than a pipe holds.
TEST_F(PrinterTest, AHangingCommandIsEndedWithItsProcesses) {
    const fs::path pids = dir_ / "pids";
    writeScript(dir_ / "bin" / "hang", "/bin/sleep 100 & echo $$ $! > " + pids.string() + "; wait");
    onlyOurBin();
    ::setenv("TOLV_PRINTER", "|hang", 1);
    const std::vector<std::string> many(20000, std::string(79, 'x'));
    struct Case {
        const char* name;
        std::chrono::milliseconds limit;
        int askedBeforeEnd; // -1: never ended by the caller
        const char* reason;
    };
    for (const Case& c :
         {Case{"time limit", std::chrono::milliseconds(400), -1, "не завершилась"},
          Case{"caller", std::chrono::milliseconds(60000), 5, "прервана пользователем"}}) {
        SCOPED_TRACE(c.name);
        fs::remove(pids);
        int asked = 0;
        const auto start = std::chrono::steady_clock::now();
        PrintResult r = Printer(dir_, c.limit).print(many, [&] {
            ++asked;
            return c.askedBeforeEnd < 0 || asked <= c.askedBeforeEnd;
        });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        ASSERT_FALSE(r);
        EXPECT_NE(r.why().find(c.reason), std::string::npos) << r.why();
        std::ifstream in(pids);
        pid_t shell = 0, sleeper = 0;
        ASSERT_TRUE(in >> shell >> sleeper);
        for (int i = 0; i < 100 && !processGone(sleeper); ++i) ::usleep(10000);
        EXPECT_TRUE(processGone(shell));
        EXPECT_TRUE(processGone(sleeper));
    }
}

TEST(SplitCommandWords, BlanksAndTabsSeparateWordsWithoutQuoting) {
    // Quotes are ordinary characters here, so 'a b' falls into two words that each keep one quote.
    EXPECT_EQ(splitCommandWords("  lp -d\tdesk  'a b' "),
              (std::vector<std::string>{"lp", "-d", "desk", "'a", "b'"}));
    EXPECT_TRUE(splitCommandWords(" \t ").empty());
}

} // namespace
