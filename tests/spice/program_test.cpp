// The simulator check's own program: what it refuses on its command line,
// zero parameters in the netlist, and tables that cannot be written.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the command cannot be started or is ended by a signal. The tests expect 0, 1
    // or 2, so neither case passes for an exit code.
    int status = -1;
    std::string output; // standard output and error
};

Outcome run(const std::string& args) {
    Outcome r;
    // The shell splits args at blanks, so one string carries several options; a path with a blank
    // in it would fall apart. With /dev/null as input, the program finds end of file instead of
    // waiting for a terminal.
    const std::string command = std::string(TOLV_SPICE_BINARY) + " " + args + " 2>&1 </dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // Read to the end before pclose, which waits for the program: a full pipe that nobody empties
    // would hold up both sides.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SpiceProgram : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process number keeps test processes that run side by side out of each other's
        // folders.
        dir = fs::path(TOLV_BUILD_DIR) / "test-scratch" /
              ("spice-program-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SpiceProgram, RefusesWhatIsNoFiniteNumberInRange) {
    const std::string out = " --out " + (dir / "out").string();
    // The last case zeroes four resistances at once. A zero by itself is no reason to refuse: the
    // next test sets Ra and Rt to 0 and expects status 0.
    const char* cases[] = {
        "netlist --angle nan --emf 100",
        "netlist --angle 30 --emf inf",
        "netlist --angle 30 --emf -nan",
        "netlist --angle 200 --emf 100",
        "netlist --angle 30x --emf 100",
        "netlist --angle 30 --emf 100 --set Ktr=0",
        "netlist --angle 30 --emf 100 --set U1=0",
        "netlist --angle 30 --emf 100 --set Ra=0 --set Rt=0 --set Rp=0 --set R4=0",
    };
    for (const char* args : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        // SIN( stands for the netlist's text: a refused run must not print a netlist as well.
        EXPECT_EQ(r.output.find("SIN("), std::string::npos) << args;
    }
    for (const std::string& args : {"validate --jobs 0" + out, "validate --jobs 257" + out,
                                    "validate --angle 30 --emf 100,nan" + out}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    }
    // Refusal has to come before the output folder is made.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(SpiceProgram, ZeroResistancesAreSimulatedAsSmallOnesAndSaidSo) {
    Outcome r = run("netlist --angle 30 --emf 100 --set Rt=0 --set Ra=0 --set Lp=0");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* said : {"* Ra = 0 is simulated as 1e-06 Ohm",
                             "* Rt = 0 is simulated as 1e-06 Ohm", "* Lp = 0 H is simulated as"})
        EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;
    // The note alone would not prove the substitution, so the element's own line is checked too.
    // The newline pins the end of the value.
    EXPECT_NE(r.output.find("Rsa sa ra 1e-06\n"), std::string::npos);
    EXPECT_FALSE(std::regex_search(r.output, std::regex(R"(\b(inf|nan)\b)", std::regex::icase)));
}

TEST_F(SpiceProgram, ATableNamedByAFifoIsRefusedWithoutWaiting) {
    // A stand-in whose every point settles in continuous current.
    fs::path sim = dir / "stand-in";
    // Both windows get equal means, so the point counts as settled, and the smallest current, 400,
    // is above zero. The temporary stream closes at the end of the statement, so the script is
    // complete before it is run.
    std::ofstream(sim) << "#!/bin/sh\n"
                          "for n in tolv_i tolv_i_prev; do echo \"$n = 500\"; done\n"
                          "for n in tolv_upr tolv_udv tolv_upr_prev tolv_udv_prev; do\n"
                          "  echo \"$n = 200\"; done\n"
                          "echo 'tolv_imin = 400'\n";
    fs::permissions(sim, fs::perms::owner_all);
    fs::create_directories(dir / "out");
    // Opening a FIFO for writing blocks until a reader comes, and none does here: a program that
    // simply opened the table would hang this test.
    ASSERT_EQ(mkfifo((dir / "out" / "comparison.md").c_str(), 0600), 0);
    Outcome r = run("validate --simulator " + sim.string() + " --angle 30 --emf 200 --out " +
                    (dir / "out").string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("comparison.md: a FIFO"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_fifo(dir / "out" / "comparison.md"));
    // The other tables are written all the same.
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "points.csv"));
}

} // namespace
