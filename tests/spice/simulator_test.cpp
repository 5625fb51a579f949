// The simulator runs as a separate program per job; a stand-in program in
// the scratch folder shows what is written, read and reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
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
    jobs.push_back({"bad", "* fail\n", {}});
    jobs.push_back({"rescued", "* fail\n", "* 9.5\n"});
    auto out = sim.run(jobs);
    ASSERT_EQ(out.size(), jobs.size());
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(out[i]) << out[i].why();
        const SimulationResult* r = &*out[i];
        EXPECT_DOUBLE_EQ(r->last.current, i + 1.5);
        EXPECT_DOUBLE_EQ(r->smallestCurrent, -1e-3);
        EXPECT_TRUE(fs::exists(dir / ("job" + std::to_string(i) + ".cir")));
        EXPECT_TRUE(fs::exists(dir / ("job" + std::to_string(i) + ".log")));
    }
    ASSERT_FALSE(out[7]);
    const std::string* why = &out[7].why();
    EXPECT_NE(why->find("Timestep too small"), std::string::npos) << *why;
    EXPECT_NE(why->find("bad.log"), std::string::npos) << *why;
    // A failed run with a fallback is run again under its own name.
    ASSERT_TRUE(out[8]) << out[8].why();
    const SimulationResult* rescued = &*out[8];
    EXPECT_DOUBLE_EQ(rescued->last.current, 9.5);
    EXPECT_TRUE(fs::exists(dir / "rescued.log"));
    EXPECT_TRUE(fs::exists(dir / "rescued-retry.log"));
}

// A stand-in that does `body` (a shell script's lines) in place of a simulation.
fs::path script(const fs::path& dir, const std::string& name, const std::string& body) {
    fs::path p = dir / name;
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(SimulatorTest, ASimulatorGoneAstrayEndsAsTheReasonOfItsPoint) {
    const std::string means = "for n in tolv_i tolv_i_prev tolv_upr tolv_udv tolv_upr_prev "
                              "tolv_udv_prev tolv_imin; do echo \"$n = $V\"; done\n";
    struct Case {
        const char* name;
        std::string body;
        const char* reason;
    } cases[] = {
        // Never ends, and leaves a child of its own in its group.
        {"hang", "sleep 600 & echo $! > \"$(dirname \"$2\")/hang.child\"\nwait\n",
         "did not end within 1 s and was ended with its process group"},
        // Shuts its output and goes on running.
        {"silent", "exec >/dev/null 2>&1\nsleep 600\n", "did not end within 1 s"},
        {"garbage", "printf 'tolv_i = \\001\\377x\\ntolv_i\\n= 3\\n'\nhead -c 3000 /dev/urandom\n",
         "no value of tolv_i"},
        {"huge", "V=1e308\n" + means, "an implausible value of tolv_i (1e+308)"},
        {"infinite", "V=inf\n" + means, "no value of tolv_i"},
        // Floods its output; the means come after the part that is kept.
        {"flood", "head -c 6000000 /dev/zero | tr '\\0' x\nV=1\n" + means, "no value of tolv_i"},
    };
    for (const Case& c : cases) {
        Simulator sim(dir, 1, script(dir, c.name, c.body).string());
        SimulationJob job{c.name, "*\n", {}, 1};
        auto out = sim.run({job});
        ASSERT_FALSE(out[0]) << c.name;
        const std::string* why = &out[0].why();
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.name << ": " << *why;
        EXPECT_NE(why->find(std::string(c.name) + ".log"), std::string::npos) << *why;
        EXPECT_LE(fs::file_size(dir / (std::string(c.name) + ".log")),
                  kMaxSimulatorOutputBytes + 200)
            << c.name;
    }
    // The hanging stand-in's child went with it.
    pid_t child = 0;
    std::ifstream(dir / "hang.child") >> child;
    ASSERT_GT(child, 0);
    std::string stat = readAll("/proc/" + std::to_string(child) + "/stat");
    const size_t close = stat.rfind(')');
    const char state = close == std::string::npos ? 'X' : stat.at(close + 2);
    EXPECT_TRUE(state == 'X' || state == 'Z') << stat;
    EXPECT_NE(readAll(dir / "hang.log").find("were ended"), std::string::npos);
}

TEST_F(SimulatorTest, ANetlistOrLogNameThatIsNoFileIsRefusedAndALinkKept) {
    fs::path sim = script(dir, "printer", "echo printed\n");
    fs::create_directories(dir / "work");
    ASSERT_EQ(mkfifo((dir / "work" / "pipe-log.log").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "work" / "pipe-net.cir").c_str(), 0600), 0);
    std::ofstream(dir / "target") << "kept\n";
    fs::create_symlink("../target", dir / "work" / "linked.log");
    Simulator simulator(dir / "work", 2, sim.string());
    auto out = simulator.run(
        {{"pipe-log", "*\n", {}, 5}, {"pipe-net", "*\n", {}, 5}, {"linked", "*\n", {}, 5}});
    for (int i : {0, 1}) {
        ASSERT_FALSE(out[i]) << i;
        const std::string* why = &out[i].why();
        EXPECT_NE(why->find("FIFO"), std::string::npos) << *why;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "work" / "pipe-log.log"));
    // The link is written as every output of the program is: its file gets
    // the whole output, in full, and the link stays.
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "linked.log"));
    EXPECT_EQ(readAll(dir / "target"), "printed\n");
}

TEST_F(SimulatorTest, AMissingProgramIsReportedPerJob) {
    Simulator sim(dir, 2, (dir / "no-such-simulator").string());
    auto out = sim.run({{"one", "*\n", {}}});
    ASSERT_FALSE(out[0]);
    const std::string* why = &out[0].why();
    EXPECT_NE(why->find("cannot start"), std::string::npos) << *why;
}

} // namespace
