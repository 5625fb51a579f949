// The simulator runs as a separate program per job; a stand-in program in
// the scratch folder shows what is written, read and reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "spice/simulator.h"

namespace {

using namespace tolv::spice;
namespace fs = std::filesystem;

class SimulatorTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::path(TOLV_BUILD_DIR) / "test-scratch" /
              ("spice-simulator-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, so that the file
        // checks see only files of this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A program that prints the means as the netlist's control block would,
    // taking the current from the netlist's first line.
    fs::path standIn() {
        fs::path p = dir / "fake-simulator";
        // The stream is a temporary, closed at the end of this statement. The script is therefore
        // complete on disk before it is started. It ends with exit code 1 even after printing good
        // values, so the tests also show that the printed values decide, not the exit code.
        std::ofstream(p) << "#!/bin/sh\n"
                            "test \"$1\" = -b || exit 3\n"
                            "i=$(head -n 1 \"$2\" | cut -c3-)\n"
                            "case $i in fail) echo 'Timestep too small'; exit 1;; esac\n"
                            "for n in tolv_i tolv_i_prev; do echo \"$n = $i\"; done\n"
                            "for n in tolv_upr tolv_udv tolv_upr_prev tolv_udv_prev; do\n"
                            "  echo \"$n = 2.5e+02\"; done\n"
                            "echo 'tolv_imin = -1e-3'\n"
                            "exit 1\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
};

TEST_F(SimulatorTest, RunsEveryJobAndKeepsItsNetlistAndLog) {
    Simulator sim(dir, 3, standIn().string());
    std::vector<SimulationJob> jobs;
    for (int i = 0; i < 7; ++i)
        jobs.push_back({"job" + std::to_string(i), "* " + std::to_string(i + 1) + ".5\n", {}});
    // An empty third field means no fallback netlist, so this failure has to reach the caller.
    jobs.push_back({"bad", "* fail\n", {}});
    jobs.push_back({"rescued", "* fail\n", "* 9.5\n"});
    auto out = sim.run(jobs);
    ASSERT_EQ(out.size(), jobs.size());
    for (int i = 0; i < 7; ++i) {
        auto* r = std::get_if<SimulationResult>(&out[i]);
        // The message is evaluated only when the assertion fails. On success the variant holds a
        // result, and std::get for the string would throw.
        ASSERT_TRUE(r) << std::get<std::string>(out[i]);
        // The script drops the leading "* " of the first line, so job 0 with "* 1.5" reports 1.5.
        // Matching each value to its index shows that the results keep the order of the jobs.
        EXPECT_DOUBLE_EQ(r->last.current, i + 1.5);
        EXPECT_DOUBLE_EQ(r->smallestCurrent, -1e-3);
        EXPECT_TRUE(fs::exists(dir / ("job" + std::to_string(i) + ".cir")));
        EXPECT_TRUE(fs::exists(dir / ("job" + std::to_string(i) + ".log")));
    }
    auto* why = std::get_if<std::string>(&out[7]);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("Timestep too small"), std::string::npos) << *why;
    EXPECT_NE(why->find("bad.log"), std::string::npos) << *why;
    // A failed run with a fallback is run again under its own name.
    auto* rescued = std::get_if<SimulationResult>(&out[8]);
    ASSERT_TRUE(rescued) << std::get<std::string>(out[8]);
    // 9.5 stands only in the fallback netlist, so the value proves that the second run supplied
    // the result.
    EXPECT_DOUBLE_EQ(rescued->last.current, 9.5);
    EXPECT_TRUE(fs::exists(dir / "rescued.log"));
    EXPECT_TRUE(fs::exists(dir / "rescued-retry.log"));
}

TEST_F(SimulatorTest, AMissingProgramIsReportedPerJob) {
    Simulator sim(dir, 2, (dir / "no-such-simulator").string());
    auto out = sim.run({{"one", "*\n", {}}});
    // A program that cannot be started fills the job's own slot with a reason, just as a failed
    // simulation does.
    auto* why = std::get_if<std::string>(&out[0]);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("cannot start"), std::string::npos) << *why;
}

} // namespace
