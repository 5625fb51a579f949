// A disk that is full: every command that writes ends with exit code 1 and the
// system's reason, keeps the files it would have replaced and leaves no temporary
// file. The disk is a small file system mounted inside the test's own folder, in a
// mount namespace of the test's process, so that it vanishes with the process.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_tolv.h"
#include "common/required_tool.h"
#include "common/scratch_folder.h"

using tolv::testing::RunSetup;
using tolv::testing::runTolvIn;
using tolv::testing::slurp;
namespace fs = std::filesystem;

namespace {

// Each test writes its old files first, then calls fill(), then runs the commands, because nothing
// more fits on the disk after fill(). The order inside SetUp matters too: the private namespace
// must exist before the small disk is mounted.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        TOLV_REQUIRE_ROOT("only root can mount the small file system that is filled up");
        dir_ = tolv::fixtures::freshScratchFolder("tolv-full-disk");
        fs::create_directories(disk());
        // The new namespace starts as a copy of the current one, and its mounts may still pass
        // changes on to the originals. The next call cuts that tie for the whole tree, so it has
        // to come before the tmpfs mount.
        ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
        // Nothing mounted here reaches the machine's own mount table.
        ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
            << std::strerror(errno);
        // At 256 KiB the disk takes about 64 of the 4096-byte blocks that fill() writes, so
        // filling it is quick.
        ASSERT_EQ(::mount("tolv-test", disk().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                          "size=256k,mode=0755"),
                  0)
            << std::strerror(errno);
        // A failed ASSERT above leaves SetUp early, yet TearDown still runs; the flag keeps it
        // from unmounting what was never mounted.
        mounted_ = true;
    }
    void TearDown() override {
        // Unmounting comes before the folder is removed, since a mount point in use cannot be
        // deleted. MNT_DETACH lets it succeed even if a file there is still open.
        if (mounted_) ::umount2(disk().c_str(), MNT_DETACH);
        tolv::fixtures::removeScratchFolder(dir_);
    }

    fs::path disk() const { return dir_ / "disk"; }
    std::string onDisk(const std::string& name) const { return (disk() / name).string(); }
    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Writes a filler file until the file system refuses another byte.
    void fill() const {
        std::FILE* f = std::fopen(onDisk("filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'f');
        std::size_t written = 0;
        // A short count from fwrite means the disk took no more, which ends the loop; written
        // counts whole blocks only.
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size())
            written += block.size();
        std::fclose(f);
        ASSERT_GT(written, 0u);
        std::FILE* probe = std::fopen(onDisk("probe").c_str(), "wb");
        ASSERT_NE(probe, nullptr);
        // The probe byte first lands in the stream's buffer, so fputc can succeed on a full disk.
        // Only fflush hands it to the file system and shows the refusal.
        const bool refused = std::fputc('x', probe) == EOF || std::fflush(probe) != 0;
        std::fclose(probe);
        fs::remove(onDisk("probe"));
        ASSERT_TRUE(refused) << "the disk is not full";
    }
    bool temporaryLeft() const {
        // With start position 0, rfind matches only at the beginning of the name, so .tolv-x
        // counts and F.DAT does not. Subfolders are not searched.
        for (const auto& e : fs::directory_iterator(disk()))
            if (e.path().filename().string().rfind(".tolv-", 0) == 0) return true;
        return false;
    }

    fs::path dir_;
    bool mounted_ = false;
};

// The text is taken from the system, so the tests follow its wording instead of fixing one.
const std::string kNoSpace = std::strerror(ENOSPC);

TEST_F(FullDisk, ReplacingAFileKeepsTheOldOneAndSaysWhy) {
    put(onDisk("F.DAT"), "old data");
    put(onDisk("F.BAK"), "old back-up");
    put(onDisk("p.png"), "old picture");
    put(onDisk("r.pdf"), "old report");
    fill();
    const std::vector<std::vector<std::string>> commands = {
        {"save", onDisk("F.DAT")},
        {"out", "--given", "angle", "--values", "30", "--plot", onDisk("p.png")},
        {"out", "--given", "angle", "--values", "30", "--report", onDisk("r.pdf")},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.back());
        const auto r = runTolvIn(args, RunSetup{});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(kNoSpace), std::string::npos) << r.err;
        EXPECT_FALSE(temporaryLeft());
    }
    // The contents are compared after all three commands, so damage done by one command to
    // another's file shows as well.
    EXPECT_EQ(slurp(onDisk("F.DAT")), "old data");
    EXPECT_EQ(slurp(onDisk("F.BAK")), "old back-up");
    EXPECT_EQ(slurp(onDisk("p.png")), "old picture");
    EXPECT_EQ(slurp(onDisk("r.pdf")), "old report");
}

TEST_F(FullDisk, StandardOutputOnAFullDiskEndsTheCommandWithItsReason) {
    // The request file lies beside the small disk, not on it, so that batch can read it in full
    // and only its answers meet the full disk.
    put((dir_ / "requests.jsonl").string(), "{\"run\":\"factors\"}\n{\"run\":\"factors\"}\n");
    fill();
    const std::vector<std::vector<std::string>> commands = {
        {"factors"},
        {"out", "--given", "angle", "--format", "json"},
        {"batch", (dir_ / "requests.jsonl").string()},
        {"batch", "--jobs", "4", (dir_ / "requests.jsonl").string()},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.back());
        RunSetup setup;
        setup.stdoutFile = onDisk("answers");
        const auto r = runTolvIn(args, setup);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("standard output: " + kNoSpace), std::string::npos) << r.err;
        // Removed so that the next command starts with no answers file.
        fs::remove(onDisk("answers"));
    }
}

} // namespace
