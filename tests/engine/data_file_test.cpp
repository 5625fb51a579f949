#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/default_data_file.h"
#include "common/file_bytes.h"
#include "common/scratch_folder.h"
#include "engine/data_file.h"
#include "engine/parameter_set.h"
#include "text/cp866.h"

using namespace tolv::engine;
using tolv::fixtures::readFile;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF as given, and the stream is flushed and closed on return, so a reader
// called next sees the full contents.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string defaultFileBytes() {
    return tolv::fixtures::defaultDataFileBytes();
}

// Replaces line `n` (1-based) of the default file.
std::string withLine(int n, const std::string& line) {
    return tolv::fixtures::defaultDataFileWithLine(n, line);
}

// Replaces several lines (1-based) of the default file.
std::string withLines(std::initializer_list<std::pair<int, std::string>> lines) {
    // The file is rebuilt line by line with CR LF ends. Replacement text goes in unconverted, so
    // it must already be CP866 or plain ASCII; with two entries for the same line the later one
    // wins.
    std::string out;
    for (int i = 1; i <= 24; ++i) {
        std::string line = tolv::text::utf8ToCp866(tolv::fixtures::kDefaultDataFileLines[i - 1]);
        for (const auto& [n, text] : lines)
            if (n == i) line = text;
        out += line + "\r\n";
    }
    return out;
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tolv::fixtures::freshScratchFolder("tolv-data");
        SetDefaultValues(state);
    }
    void TearDown() override { tolv::fixtures::removeScratchFolder(dir); }
    fs::path dir;
    State state;
};

} // namespace

TEST_F(DataFileTest, DefaultsAreWrittenByteForByte) {
    EXPECT_EQ(dataFileBytes(state), defaultFileBytes());
    ASSERT_TRUE(writeDataFile(state, (dir / "X.DAT").string()));
    EXPECT_EQ(readFile(dir / "X.DAT"), defaultFileBytes());
}

TEST_F(DataFileTest, ReadThenWriteGivesTheSameFile) {
    // Values typed without filling stay without filling; group rows keep their text.
    std::string custom = withLine(3, "230");
    custom = custom.substr(0, custom.find("\r\n", custom.find("230"))) + "\r\n" +
             custom.substr(custom.find("\r\n", custom.find("230")) + 2);
    std::string typed = withLine(8, "anything at all");
    writeAll(dir / "in.dat", typed);
    auto result = readDataFile(state, (dir / "in.dat").string());
    ASSERT_TRUE(result);
    ASSERT_TRUE(writeDataFile(state, (dir / "out.dat").string()));
    EXPECT_EQ(readFile(dir / "out.dat"), typed);

    writeAll(dir / "u.dat", withLine(3, "230"));
    ASSERT_TRUE(readDataFile(state, (dir / "u.dat").string()).ok());
    EXPECT_EQ(state.MyColl.at(2).Value, "230");
    EXPECT_DOUBLE_EQ(state.params.U1, 230) << "reading loads the variables too";
    ASSERT_TRUE(writeDataFile(state, (dir / "u2.dat").string()));
    EXPECT_EQ(readFile(dir / "u2.dat"), withLine(3, "230"));
}

TEST_F(DataFileTest, ReadingAcceptsLfAndLoadsCircuitSettings) {
    std::string lf = withLine(23, "Bxyz");
    for (size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.replace(p, 2, "\n");
    writeAll(dir / "lf.dat", lf);
    state.DataChanged = true;
    ASSERT_TRUE(readDataFile(state, (dir / "lf.dat").string()).ok());
    EXPECT_EQ(state.params.TypeCirCuit, tcNul);
    EXPECT_EQ(state.params.m, 3);
    EXPECT_NEAR(state.factors.Ud, 139.135, 1e-3) << "factors follow the file";
    EXPECT_FALSE(state.DataChanged);
}

TEST_F(DataFileTest, RefusedFilesChangeNothing) {
    struct Case {
        std::string bytes;
        DataFileFault::Kind kind;
        int line;
    } cases[] = {
        {withLine(1, "Data file from Tolv ( Grambeck ) "), DataFileFault::Kind::WrongHeader, 1},
        {withLine(1, "data file from Tolv ( Grambeck )"), DataFileFault::Kind::WrongHeader, 1},
        {defaultFileBytes().substr(0, defaultFileBytes().rfind("B\r\n")),
         DataFileFault::Kind::TooFewLines, 23},
        {withLine(19, "1,5"), DataFileFault::Kind::NotANumber, 19},
        {withLine(3, "1000"), DataFileFault::Kind::OutOfRange, 3},
        {withLine(3, "1e999"), DataFileFault::Kind::OutOfRange, 3},
        {withLine(4, "1e-999"), DataFileFault::Kind::OutOfRange, 4},
        {withLine(22, "10.5"), DataFileFault::Kind::VoltageRule, 22},
        {withLine(24, "D"), DataFileFault::Kind::BadTypeLetter, 24},
        {withLine(23, ""), DataFileFault::Kind::BadTypeLetter, 23},
        {withLine(5, std::string(300, '1')), DataFileFault::Kind::LineTooLong, 5},
        // Only what the value dialog could type: at most 7 characters.
        {withLine(3, "220.0000000000000000000000000000000000000001"),
         DataFileFault::Kind::ValueTooLong, 3},
        {withLine(3, "220     "), DataFileFault::Kind::ValueTooLong, 3},
        // Values that leave a derived factor undefined; the line of the first.
        {withLine(6, "0"), DataFileFault::Kind::UndefinedFactors, 6},
        {withLine(3, "-0"), DataFileFault::Kind::UndefinedFactors, 3},
        {withLines({{7, "0"}, {10, "0"}, {14, "0"}, {17, "0"}}),
         DataFileFault::Kind::UndefinedFactors, 7},
        {std::string("\x7f"
                     "ELF\0\0\1\2",
                     8),
         DataFileFault::Kind::WrongHeader, 1},
    };
    const std::string before = dataFileBytes(state);
    for (const Case& c : cases) {
        writeAll(dir / "bad.dat", c.bytes);
        auto result = readDataFile(state, (dir / "bad.dat").string());
        ASSERT_FALSE(result) << c.line;
        const DataFileFault& fault = result.error();
        EXPECT_EQ(fault.kind, c.kind) << describeFaultEn(fault);
        EXPECT_EQ(fault.line, c.line) << describeFaultEn(fault);
        EXPECT_FALSE(describeFaultRu(fault).empty());
        EXPECT_EQ(dataFileBytes(state), before);
        EXPECT_DOUBLE_EQ(state.params.U1, 220);
    }
}

// The one line a refused file gets names the line and the fault in words.
TEST_F(DataFileTest, RefusalTexts) {
    struct Case {
        std::string bytes;
        const char* en;
        const char* ru;
    } cases[] = {
        {withLine(3, "1000"), "line 3: the value must lie between -999.99 and 999.99",
         "Строка 3: значение должно быть между -999.99 и 999.99"},
        {withLine(22, "10.5"), "line 22: |Uon| + |Ucm| exceeds 20",
         "Строка 22: сумма модулей Uсм и Uоп max больше 20"},
        {withLine(19, "1,5"), "line 19: the value is not a number", "Строка 19: значение не число"},
        {withLine(24, "D"), "line 24: expected the letter B or C",
         "Строка 24: ожидается буква B или C"},
        {withLine(3, "1234.567"), "line 3: the value is longer than 7 characters",
         "Строка 3: значение длиннее 7 символов"},
        {withLines({{6, "0"}, {3, "0"}}),
         "line 3: the derived factors are not finite numbers (division by zero): Ktr is 0 or too "
         "close to 0; U1 is 0 or too close to 0",
         "Строка 3: деление на ноль: Kт равно 0 или близко к 0; U1 равно 0 или близко к 0"},
    };
    for (const Case& c : cases) {
        writeAll(dir / "bad.dat", c.bytes);
        auto result = readDataFile(state, (dir / "bad.dat").string());
        ASSERT_FALSE(result) << c.en;
        const DataFileFault& fault = result.error();
        EXPECT_EQ(describeFaultEn(fault), c.en);
        EXPECT_EQ(tolv::text::cp866ToUtf8(describeFaultRu(fault)), c.ru);
    }
}

TEST_F(DataFileTest, ReadingFaultsOfTheFileItself) {
    auto kindOf = [&](const fs::path& p) {
        auto r = readDataFile(state, p.string());
        return r.error().kind;
    };
    EXPECT_EQ(kindOf(dir / "missing"), DataFileFault::Kind::Unreadable);
    EXPECT_EQ(kindOf(dir), DataFileFault::Kind::NotAFile);
    writeAll(dir / "big.dat", std::string(10 * 1024 * 1024, 'x'));
    EXPECT_EQ(kindOf(dir / "big.dat"), DataFileFault::Kind::TooLarge);
}

TEST_F(DataFileTest, BackupRules) {
    const std::string x = (dir / "X.DAT").string();
    writeAll(dir / "X.DAT", "old data");
    writeAll(dir / "X.BAK", "older back-up");
    ASSERT_TRUE(writeDataFile(state, x));
    EXPECT_EQ(readFile(dir / "X.BAK"), "old data");
    EXPECT_EQ(readFile(dir / "X.DAT"), defaultFileBytes());

    // A name with a final dot is written without it.
    ASSERT_TRUE(writeDataFile(state, (dir / "DATA.").string()));
    EXPECT_TRUE(fs::exists(dir / "DATA"));
    EXPECT_FALSE(fs::exists(dir / "DATA."));

    // Writing over a .BAK file replaces it without a back-up of its own.
    writeAll(dir / "Y.BAK", "bak");
    ASSERT_TRUE(writeDataFile(state, (dir / "Y.BAK").string()));
    EXPECT_EQ(readFile(dir / "Y.BAK"), defaultFileBytes());

    EXPECT_EQ(backupFileName("/a/b.c/name"), "/a/b.c/name.BAK");
    EXPECT_EQ(backupFileName("/a/x.dat"), "/a/x.BAK");

    // A leading dot belongs to the name; ".bak" in any case is a back-up already.
    writeAll(dir / ".profile", "profile");
    writeAll(dir / ".ninja_deps", "deps");
    ASSERT_TRUE(writeDataFile(state, (dir / ".profile").string()));
    ASSERT_TRUE(writeDataFile(state, (dir / ".ninja_deps").string()));
    EXPECT_EQ(readFile(dir / ".profile.BAK"), "profile");
    EXPECT_EQ(readFile(dir / ".ninja_deps.BAK"), "deps");
    writeAll(dir / "low.bak", "low");
    ASSERT_TRUE(writeDataFile(state, (dir / "low.bak").string()));
    EXPECT_FALSE(fs::exists(dir / "low.BAK"));
    EXPECT_EQ(readFile(dir / "low.bak"), defaultFileBytes());
}

TEST_F(DataFileTest, FailedWriteKeepsTheOldFile) {
    // A full disk, made inside the scratch folder as a file-size limit in a child.
    writeAll(dir / "keep.dat", "precious");
    writeAll(dir / "keep.BAK", "older");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        state.DataChanged = true;
        auto written = writeDataFile(state, (dir / "keep.dat").string());
        ::_exit(!written && !written.error().reason.empty() && state.DataChanged ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dir / "keep.dat"), "precious");
    EXPECT_EQ(readFile(dir / "keep.BAK"), "older");

    // A device (reached through a link in the folder) is refused, not written.
    fs::create_symlink("/dev/null", dir / "null.dat");
    auto written = writeDataFile(state, (dir / "null.dat").string());
    ASSERT_FALSE(written);
    EXPECT_EQ(tolv::text::cp866ToUtf8(describeWriteFaultRu(written.error())),
              "Это не файл, а устройство");
    EXPECT_TRUE(fs::is_symlink(dir / "null.dat"));
    EXPECT_FALSE(fs::exists(dir / "null.BAK"));
}
