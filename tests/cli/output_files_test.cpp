// What the commands write and print: only regular files are replaced, every failure
// ends with exit code 1 and a line that says why, and nothing is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/run_tolv.h"
#include "common/scratch_folder.h"

using tolv::testing::linesOf;
using tolv::testing::RunSetup;
using tolv::testing::runTolvIn;
using tolv::testing::slurp;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and removes it afterwards, so files, links and modes
// set up by one test cannot reach another.
class CliOutputFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = tolv::fixtures::freshScratchFolder("tolv-cliout"); }
    void TearDown() override { tolv::fixtures::removeScratchFolder(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    // The stream is a temporary object: it is closed at the end of the statement, so the bytes are
    // in the file before the program is started.
    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Looks for names that begin with ".tolv-"; rfind with position 0 can match nowhere but at the
    // start. Only the scratch folder itself is searched, not the folders inside it.
    bool temporaryLeft() const {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".tolv-", 0) == 0) return true;
        return false;
    }
    fs::path dir;
};

// Ends in "--plot", so the file name must be the next argument; plotTo appends it to a copy, which
// also makes the path the last argument of its list.
const std::vector<std::string> kPlot = {"out", "--given", "angle", "--values", "30", "--plot"};

std::vector<std::string> plotTo(const std::string& file) {
    auto args = kPlot;
    args.push_back(file);
    return args;
}

} // namespace

TEST_F(CliOutputFiles, OnlyRegularFilesAreReplaced) {
    ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.png");
    fs::create_symlink("/dev/null", dir / "null-link.png");
    // Renaming a new file over this one would need write permission on the folder only, so mode
    // 0444 does not stop a replacement by itself; the program has to look at the mode and refuse.
    put(at("ro.png"), "protected");
    ::chmod(at("ro.png").c_str(), 0444);
    struct Case {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        // Picture names end in .png; the data file takes any name.
        {"fifo.png", "FIFO"},
        {"folder.png", "folder"},
        {"null-link.png", "character device"},
        {"ro.png", "write-protected"},
    };
    for (const Case& c : cases)
        for (bool plot : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (plot ? " --plot" : " save"));
            auto args = plot ? plotTo(at(c.name)) : std::vector<std::string>{"save", at(c.name)};
            RunSetup setup;
            // Opening a FIFO for writing waits until somebody reads from it, and nobody does here.
            // The limit turns such a wait into a failed test instead of a hanging one.
            setup.secondsAtMost = 20;
            auto r = runTolvIn(args, setup);
            EXPECT_FALSE(r.timedOut);
            EXPECT_EQ(r.exitCode, 1) << r.err;
            ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
    // is_symlink looks at the link itself, so this fails if a regular file has taken its place.
    EXPECT_TRUE(fs::is_symlink(dir / "null-link.png"));
    EXPECT_EQ(slurp(at("ro.png")), "protected");
    EXPECT_FALSE(temporaryLeft());
}

TEST_F(CliOutputFiles, LinksAreWrittenThroughAndModesKept) {
    fs::create_directory(dir / "real");
    put(at("real/F.DAT"), "old");
    ::chmod(at("real/F.DAT").c_str(), 0600);
    fs::create_symlink("real/F.DAT", dir / "F.DAT");
    RunSetup setup;
    setup.umask = 077;
    ASSERT_EQ(runTolvIn({"save", at("F.DAT")}, setup).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "F.DAT"));
    // The back-up belongs beside the real file, in real/, and not beside the link through which
    // the file was named.
    EXPECT_EQ(slurp(at("real/F.BAK")), "old");
    EXPECT_EQ(slurp(at("real/F.DAT")).substr(0, 9), "Data file");
    EXPECT_EQ(fs::status(dir / "real/F.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // A new file gets 0666 less the umask; a picture too.
    setup.umask = 027;
    // With umask 027 a new file gets 0666 & ~027 = 0640: the owner reads and writes, the group
    // reads, others have no access.
    ASSERT_EQ(runTolvIn({"save", at("new.dat")}, setup).exitCode, 0);
    ASSERT_EQ(runTolvIn(plotTo(at("new.png")), setup).exitCode, 0);
    for (const char* name : {"new.dat", "new.png"})
        EXPECT_EQ(fs::status(dir / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << name;
}

TEST_F(CliOutputFiles, APictureNeverWritesThroughALinkBesideIt) {
    // The old temporary name: a link there must not be followed.
    put(at("victim"), "untouched");
    fs::create_symlink("victim", dir / "pic.png.part");
    auto r = runTolvIn(plotTo(at("pic.png")), {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(at("victim")), "untouched");
    // A PNG file begins with the byte 0x89 followed by the letters PNG, hence the three characters
    // from position 1.
    EXPECT_EQ(slurp(at("pic.png")).substr(1, 3), "PNG");
    EXPECT_FALSE(temporaryLeft());
}

// `ln f.dat f.BAK` before a save: the back-up name is already a link of the file, so
// renaming the writer's own link onto it does nothing; that link must not stay. Three
// programs saving one name at once meet the same case among themselves.
TEST_F(CliOutputFiles, SavingOverAFileLinkedToItsBackupLeavesNoTemporary) {
    const std::vector<std::string> save = {"save", "--set", "U1=230", at("f.dat")};
    // The first save finds no f.dat and so has nothing to back up. f.BAK must not exist yet, since
    // create_hard_link fails on a name already taken.
    ASSERT_EQ(runTolvIn(save, {}).exitCode, 0);
    fs::create_hard_link(at("f.dat"), at("f.BAK"));
    auto r = runTolvIn(save, {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(temporaryLeft());

    std::vector<std::thread> savers;
    for (int s = 0; s < 3; ++s)
        savers.emplace_back([&save] {
            // The exit codes are not looked at while the three threads compete for the same names;
            // what counts is the state of the folder after all 75 saves. The argument list is
            // shared by reference, which holds because the threads are joined before it goes out
            // of scope.
            for (int i = 0; i < 25; ++i) runTolvIn(save, {});
        });
    for (auto& t : savers) t.join();
    EXPECT_FALSE(temporaryLeft());
    EXPECT_TRUE(fs::exists(at("f.dat")));
    EXPECT_TRUE(fs::exists(at("f.BAK")));
}

TEST_F(CliOutputFiles, AFileSizeLimitIsReportedAndKeepsTheOldFiles) {
    put(at("F.DAT"), "old data");
    put(at("F.BAK"), "old back-up");
    put(at("p.png"), "old picture");
    RunSetup setup;
    // 20 bytes are more than any of the old contents but too few for a new data file or picture,
    // so writing must break off part of the way.
    setup.fileSizeLimit = 20;
    for (const auto& args : {std::vector<std::string>{"save", at("F.DAT")}, plotTo(at("p.png"))}) {
        SCOPED_TRACE(args.back());
        auto r = runTolvIn(args, setup);
        // On POSIX systems a write past the limit raises SIGXFSZ, which ends a process by default.
        // The program has to survive it to see EFBIG and report it.
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(std::strerror(EFBIG)), std::string::npos) << r.err;
    }
    EXPECT_EQ(slurp(at("F.DAT")), "old data");
    // The old back-up must survive as well: F.DAT may take its place only once the new file is
    // complete.
    EXPECT_EQ(slurp(at("F.BAK")), "old back-up");
    EXPECT_EQ(slurp(at("p.png")), "old picture");
    EXPECT_FALSE(temporaryLeft());
}

TEST_F(CliOutputFiles, OutputThatCannotBeWrittenEndsWithExitCodeOne) {
    const std::vector<std::vector<std::string>> commands = {
        {"factors"},
        {"out", "--given", "angle"},
        {"energy", "--mode", "2", "--current", "600"},
        {"regul", "--current", "5"},
        {"--help"},
        {"--version"},
    };
    for (const auto& args : commands)
        for (bool closed : {true, false}) {
            SCOPED_TRACE(args[0] + (closed ? " >&-" : " > limited file"));
            RunSetup setup;
            setup.closeStdout = closed;
            if (!closed) {
                // Both ways make standard output fail: closed from the start, or a file that takes
                // 10 bytes. Each command listed prints more than that, --version included.
                setup.stdoutFile = at("out.txt");
                setup.fileSizeLimit = 10;
            }
            auto r = runTolvIn(args, setup);
            EXPECT_EQ(r.signal, 0);
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
        }
}

TEST_F(CliOutputFiles, EdgesOfTheOptionsAreRefused) {
    // Long enough to show how an oversized value is handled, yet 120003 characters with "U1=" stay
    // below the 131072 bytes Linux allows for one argument, so the program can still be started.
    const std::string huge(120000, '7');
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // An empty item is refused and not skipped, also after a last comma, and 0x10 is refused
    // rather than read as 16. An option given twice is an error; the later one does not win.
    const Case cases[] = {
        {{"out", "--given", "angle", "--values", "10,,20"}, "empty"},
        {{"out", "--given", "angle", "--values", "10,"}, "empty"},
        {{"out", "--given", "angle", "--values", "10", "--values", "20"}, "--values"},
        {{"energy", "--mode", "0", "--values", "10", "--values", "20"}, "--values"},
        {{"out", "--given", "angle", "--plot", ""}, "no file name"},
        {{"out", "--given", "angle", "--points", "0x10"}, "0x10"},
        {{"energy", "--mode", "0x1"}, "0x1"},
        {{"factors", "--set", "U1=" + huge}, "U1"},
        {{"out", "--given", "angle", "--values", huge}, "--values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back().substr(0, 20));
        auto r = runTolvIn(c.args, {});
        EXPECT_EQ(r.exitCode, 2) << r.err.substr(0, 300);
        EXPECT_EQ(linesOf(r.err).size(), 1u);
        // The message must stay short even for the value of 120000 digits, so it cannot repeat the
        // whole text.
        EXPECT_LT(r.err.size(), 500u);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
    }
    // An empty name with the picture ending added would be the hidden file ".png".
    EXPECT_FALSE(fs::exists(dir / ".png"));
}
