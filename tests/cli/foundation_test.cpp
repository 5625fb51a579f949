/*
 * Checks what the tolv commands have in common: help and version, the derived factors, the checks
 * on --set, and data files written by save and read through --data. Cases are tables of arguments
 * with the expected exit code and a piece of the message. Exit code 2 stands for refused arguments
 * or file contents, and 1 for files that cannot be opened or written. The file tests compare
 * bytes, each in a scratch folder that it creates first and removes at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "cli/run_tolv.h"

using tolv::testing::runTolv;
using tolv::testing::slurp;
namespace fs = std::filesystem;

namespace {

// Returns an empty folder. The process id keeps test programs running side by side apart, and the
// name separates the tests within one program. Removing the folder first clears what an
// interrupted run with the same id may have left.
fs::path tempDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("tolv-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

} // namespace

TEST(CliFoundation, HelpAndVersion) {
    auto help = runTolv({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("factors"), std::string::npos);
    auto version = runTolv({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("2.1"), std::string::npos);
    EXPECT_EQ(runTolv({"nonsense"}).exitCode, 2);
}

TEST(CliFoundation, FactorsJsonOfBothCircuits) {
    struct Case {
        std::vector<std::string> args;
        // A selection of the factors with their values to about five digits; the count of 27 is
        // checked separately.
        std::vector<std::pair<const char*, double>> expected;
    } cases[] = {
        {{"factors", "--format", "json"},
         {{"r1", 0.01292},
          {"Ud", 278.27},
          {"Umax", 261.78},
          {"am", 147.46},
          {"Vp", 12189},
          {"Vp1", 5.0527}}},
        {{"factors", "--format", "json", "--circuit", "zero"},
         {{"r1", 0.00881},
          {"Ud", 139.14},
          {"Umax", 129.50},
          {"E", 168.18},
          {"Vp", 4291.7},
          {"Vp1", 2.4141}}},
    };
    for (const Case& c : cases) {
        auto r = runTolv(c.args);
        // Must be fatal, because parsing the output of a failed run would throw and hide the
        // message.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["factors"].size(), 27u);
        // The tolerance is relative, since the values run from about 0.01 to 12189: it allows
        // about 0.6 on 12189 but under 0.000001 on 0.01292. Taking the absolute value keeps it
        // positive for a negative factor too.
        for (auto [name, value] : c.expected)
            EXPECT_NEAR(j["factors"][name].get<double>(), value, std::abs(value) * 5e-5) << name;
    }
}

TEST(CliFoundation, SetIsCheckedAsTheDialogChecks) {
    // Numbers too large or too small for a double, such as 1e999 and 1e-999, must be answered with
    // the permitted range, while 2,5 with a comma is not a number at all. The last case succeeds
    // because Ra and Rt still hold their resistance when Rp and R4 are zero.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* inMessage;
    } cases[] = {
        {{"factors", "--set", "U1=230"}, 0, ""},
        {{"factors", "--set=Ucm=-10", "--set", "Uon=10"}, 0, ""},
        {{"factors", "--set", "Ucm", "-10"}, 2, ""},
        {{"factors", "--set", "Uon=10.5"}, 2, "20"},
        {{"factors", "--set", "U1=1000"}, 2, "-999.99 and 999.99"},
        {{"factors", "--set", "Ip=2,5"}, 2, "not a number"},
        {{"factors", "--set", "U1=1e999"}, 2, "-999.99 and 999.99"},
        {{"factors", "--set", "Xa=1e-999"}, 2, "0 and 9.9999"},
        {{"factors", "--set", "XX=1"}, 2, "unknown"},
        {{"factors", "--circuit", "delta"}, 2, ""},
        // Values that leave a factor undefined, named on one line.
        {{"factors", "--set", "Ktr=0"}, 2, ": Ktr is 0 or too close to 0\n"},
        {{"factors", "--set", "U1=-0"}, 2, ": U1 is 0 or too close to 0\n"},
        {{"out", "--given", "voltage", "--values", "0", "--set", "U1=0", "--set", "Ip=0", "--set",
          "U0=0"},
         2,
         "U1 is 0"},
        {{"factors", "--set", "Ra=0", "--set", "Rt=0", "--set", "Rp=0", "--set", "R4=0", "--set",
          "Xa=0", "--set", "Lp=0", "--set", "L4=0"},
         2,
         ": Ra, Rt, Rp, R4 are all 0 or too close to 0; Xa, Lp, L4 are all 0 or too close to 0\n"},
        {{"factors", "--set", "Ktr=-0"}, 2, "Ktr is 0"},
        {{"factors", "--set", "Rp=0", "--set", "R4=0", "--circuit", "zero"}, 0, ""},
    };
    for (const Case& c : cases) {
        auto r = runTolv(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << ": " << r.err;
        // An empty inMessage matches any text, so those cases rest on the exit code and the checks
        // below.
        EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << r.err;
        // Checked for accepted and refused values alike, so that no undefined factor can show up
        // in printed output.
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
        // A refusal over derived factors may name several causes, joined by semicolons, but it has
        // to stay on one line.
        if (r.err.find("derived factors") != std::string::npos) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    auto r = runTolv({"factors", "--set", "U1=230", "--format", "json"});
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(r.out)["params"]["U1"].get<double>(), 230);
}

TEST(CliFoundation, SaveWritesTheDefaultFileAndReadsItBack) {
    fs::path d = tempDir("save");
    auto r = runTolv({"save", (d / "F").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string f = slurp((d / "F").string());
    // The heading is 34 bytes with its line end. Then come 5 + 16 = 21 values padded to seven
    // characters, each with a two-byte line end, and two lines of one letter. That makes 34 + 42 +
    // 35 + 112 + 6 = 229 bytes.
    EXPECT_EQ(f.size(), 34u + 21 * 2 + 5 * 7 + 16 * 7 + 2 * 3);
    EXPECT_EQ(f.substr(0, 34), "Data file from Tolv ( Grambeck )\r\n");
    EXPECT_EQ(f.substr(f.size() - 6), "C\r\nB\r\n");
    ASSERT_EQ(runTolv({"save", (d / "G").string(), "--data", (d / "F").string()}).exitCode, 0);
    EXPECT_EQ(slurp((d / "G").string()), f);

    // A hand-typed value without filling comes back unchanged.
    ASSERT_EQ(runTolv({"save", (d / "H").string(), "--set", "U1=230"}).exitCode, 0);
    ASSERT_EQ(runTolv({"save", (d / "I").string(), "--data", (d / "H").string()}).exitCode, 0);
    EXPECT_EQ(slurp((d / "I").string()), slurp((d / "H").string()));
    // The typed value takes three bytes and is not padded to seven, so the file size depends on
    // what was set.
    EXPECT_NE(slurp((d / "H").string()).find("\r\n230\r\n"), std::string::npos);
    fs::remove_all(d);
}

TEST(CliFoundation, RefusedAndMissingFiles) {
    fs::path d = tempDir("refused");
    ASSERT_EQ(runTolv({"save", (d / "F").string()}).exitCode, 0);
    const std::string good = slurp((d / "F").string());
    // Spoils one place of a good file by replacing the first occurrence. The text must occur in
    // the file, padding included, or replace throws out_of_range.
    auto variant = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string cases[] = {
        variant("Grambeck", "grambeck"),     variant("Data", "Dat"),
        good.substr(0, good.rfind("B\r\n")), variant("2.5    ", "1,5"),
        variant("592    ", "99999"),         variant("C\r\nB", "D\r\nB"),
    };
    for (const std::string& bytes : cases) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before tolv opens the file. Each pass overwrites the previous one.
        std::ofstream(d / "bad", std::ios::binary) << bytes;
        auto r = runTolv({"factors", "--data", (d / "bad").string()});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(runTolv({"factors", "--data", "/nonexistent"}).exitCode, 1);
    // A full disk, made in the scratch folder as a file-size limit.
    tolv::testing::RunSetup limited;
    // Sixteen bytes is less than the heading alone, so the write is bound to fail partway.
    limited.fileSizeLimit = 16;
    auto full = tolv::testing::runTolvIn({"save", (d / "F").string()}, limited);
    // Going over the limit raises a signal that by default ends the process. Exit code 1 shows
    // that tolv lived on to report the error; the signal is printed in case it did not.
    EXPECT_EQ(full.exitCode, 1) << "signal " << full.signal;
    EXPECT_NE(full.err.find(std::strerror(EFBIG)), std::string::npos) << full.err;
    // A failed save must leave the earlier file of the same name untouched.
    EXPECT_EQ(slurp((d / "F").string()), good);
    fs::remove_all(d);
}
