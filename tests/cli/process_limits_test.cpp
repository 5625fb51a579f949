// The commands under a limit on processes (ulimit -u), as a user of its own so that
// the limit counts only the command's threads: a thread that cannot be started is
// made up for by the threads there are, down to the calling one alone, and the output
// is what it is without the limit. (A thread that could not start used to end the
// program with std::system_error, exit code 134.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/run_tolv.h"
#include "common/required_tool.h"

namespace tolv::testing {
namespace {

namespace fs = std::filesystem;

struct Limited {
    int status = -1;
    std::string out, err;
};

// Runs tolv with `args` in `folder` as user `uid`, with at most `processes` tasks
// (threads count as tasks) for that user.
Limited runAsUserWithProcesses(uid_t uid, int processes, const fs::path& folder,
                               const std::vector<std::string>& args) {
    const fs::path out = folder / "stdout", err = folder / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        std::FILE* o = std::freopen(out.c_str(), "w", stdout);
        std::FILE* e = std::freopen(err.c_str(), "w", stderr);
        if (!o || !e) ::_exit(126);
        const rlimit limit{static_cast<rlim_t>(processes), static_cast<rlim_t>(processes)};
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 ||
            ::setrlimit(RLIMIT_NPROC, &limit) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
        // In the sanitizer build: the leak check at the end needs a thread of its own,
        // which the limit does not allow.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        tolv::testing::execTolv(args);
    }
    Limited r;
    ::waitpid(child, &r.status, 0);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

class ProcessLimits : public ::testing::Test {
protected:
    void SetUp() override {
        TOLV_REQUIRE_ROOT("only root can run the command as a user of its own, whose process "
                          "count is the command's alone");
        // A user no process belongs to.
        uid_ = static_cast<uid_t>(61000 + ::getpid() % 3000);
        folder_ = fs::temp_directory_path() / ("tolv_nproc_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), uid_, uid_), 0);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    uid_t uid_ = 0;
    fs::path folder_;
};

TEST_F(ProcessLimits, ABatchMakesDoWithTheThreadsItCanStart) {
    std::string requests;
    for (int i = 0; i < 60; ++i)
        requests += "{\"run\":\"out\",\"given\":\"angle\",\"values\":[\"" + std::to_string(10 + i) +
                    "\"],\"points\":4}\n";
    std::ofstream(folder_ / "requests.jsonl") << requests;
    const RunResult unlimited =
        runTolv({"batch", "--jobs", "1", (folder_ / "requests.jsonl").string()});
    ASSERT_EQ(unlimited.exitCode, 0) << unlimited.err;
    for (int processes : {1, 3, 8})
        for (const char* jobs : {"4", "16"}) {
            SCOPED_TRACE("ulimit -u " + std::to_string(processes) + ", --jobs " + jobs);
            const Limited r = runAsUserWithProcesses(uid_, processes, folder_,
                                                     {"batch", "--jobs", jobs, "requests.jsonl"});
            ASSERT_TRUE(WIFEXITED(r.status))
                << "ended by signal " << WTERMSIG(r.status) << ": " << r.err;
            EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
            EXPECT_EQ(r.out, unlimited.out);
        }
}

TEST_F(ProcessLimits, AScaledPictureIsDrawnOnTheThreadsThereAre) {
    const RunResult unlimited = runTolv({"out", "--given", "angle", "--values", "30", "--plot",
                                         (folder_ / "free.png").string(), "--scale", "4"});
    ASSERT_EQ(unlimited.exitCode, 0) << unlimited.err;
    for (int processes : {1, 3}) {
        SCOPED_TRACE("ulimit -u " + std::to_string(processes));
        fs::remove(folder_ / "s.png");
        const Limited r = runAsUserWithProcesses(
            uid_, processes, folder_,
            {"out", "--given", "angle", "--values", "30", "--plot", "s.png", "--scale", "4"});
        ASSERT_TRUE(WIFEXITED(r.status))
            << "ended by signal " << WTERMSIG(r.status) << ": " << r.err;
        EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
        const std::string picture = slurp((folder_ / "s.png").string());
        const std::string free = slurp((folder_ / "free.png").string());
        // The same pixels: the pictures differ only where they name the command.
        ASSERT_GT(picture.size(), 1000u);
        EXPECT_EQ(picture.substr(picture.find("IDAT")), free.substr(free.find("IDAT")));
    }
}

} // namespace
} // namespace tolv::testing
