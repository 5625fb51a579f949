/*
 * Runs writeFileAtomically() on real files and checks what the folder holds afterwards: content,
 * mode, owner, links, back-up, and no temporary left over. Refusals are judged by the WriteFault
 * in the result: its kind, its reason, or the system error and the step that failed. Each test
 * works in a fresh folder from the fixture. The two cases that change or end the whole process, a
 * file size limit and a SIGTERM, run in a forked child, and the parent checks how the child ended
 * and what it left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <thread>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/file_bytes.h"
#include "common/scratch_folder.h"
#include "os/output_file.h"
#include "os/terminal_guard.h"

namespace fs = std::filesystem;
using tolv::fixtures::readFile;
using tolv::os::BackupRule;
using tolv::os::WriteFault;
using tolv::os::writeFileAtomically;

namespace {

// The folder is made anew for each test because tests reuse names such as f.dat and big.dat, and
// because temporaries() must see only what the test's own writes left.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = tolv::fixtures::freshScratchFolder("tolv-out"); }
    void TearDown() override { tolv::fixtures::removeScratchFolder(dir); }
    // The stream is a temporary object, so the file is flushed and closed by the end of the
    // statement. A file that exists is emptied and refilled, keeping its mode; tests that need a
    // certain mode set it afterwards.
    static void put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // lstat, so that a link reports itself and not what it leads to. For a missing path the zeroed
    // struct gives mode 0, which none of the S_IS... tests accepts.
    static mode_t modeOf(const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode;
    }
    // Names in the folder that no writer should leave behind.
    std::vector<std::string> temporaries() const {
        // Looks at the folder itself, not into its subfolders.
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".tolv-", 0) == 0)
                found.push_back(e.path().filename().string());
        return found;
    }
    fs::path dir;
};

} // namespace

TEST_F(OutputFileTest, NewFileGetsTheUmaskAndReplacedFileKeepsItsMode) {
    // The umask belongs to the whole process, so it is put back right after the write, before an
    // assertion can leave the test.
    const mode_t saved = ::umask(077);
    auto written = writeFileAtomically((dir / "new.dat").string(), "fresh");
    ::umask(saved);
    ASSERT_TRUE(written) << written.error().reason;
    EXPECT_EQ(readFile(dir / "new.dat"), "fresh");
    // 0666 without the bits of 077 is 0600.
    EXPECT_EQ(modeOf(dir / "new.dat") & 0777, 0600u);

    // Modes a umask would alter: under the common 022, a plain creation with 0664 comes out as
    // 0644, so the writer has to carry the old mode over itself.
    for (mode_t mode : {0600u, 0640u, 0664u}) {
        put(dir / "old.dat", "old");
        ::chmod((dir / "old.dat").c_str(), mode);
        ASSERT_TRUE(writeFileAtomically((dir / "old.dat").string(), "replaced"));
        EXPECT_EQ(readFile(dir / "old.dat"), "replaced");
        // The wider mask also shows a set-user-ID, set-group-ID or sticky bit that should not be
        // there.
        EXPECT_EQ(modeOf(dir / "old.dat") & 07777, mode);
    }
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(OutputFileTest, TargetsThatAreNoRegularFileAreRefusedAndKept) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/null", dir / "to-null");
    // Binding creates the socket's file, and closing the descriptor does not remove it; it goes
    // with the scratch folder.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (dir / "sock").string();
    // Strictly less, to leave room for the closing zero: copy() adds none, but the struct was
    // zeroed.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    sockPath.copy(addr.sun_path, sockPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    // A target, a word the reason must contain, and a test on the mode that shows the target is
    // still what it was.
    struct Case {
        const char* name;
        const char* says;
        bool (*stillIs)(mode_t);
    };
    // "folder/" checks that a trailing slash changes nothing. "to-null" is refused for the device
    // it leads to, while the link itself must remain.
    const Case cases[] = {
        {"fifo", "FIFO", [](mode_t m) { return S_ISFIFO(m); }},
        {"folder", "folder", [](mode_t m) { return S_ISDIR(m); }},
        {"folder/", "folder", [](mode_t m) { return S_ISDIR(m); }},
        {"sock", "socket", [](mode_t m) { return S_ISSOCK(m); }},
        {"to-null", "character device", [](mode_t m) { return S_ISLNK(m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = (dir / c.name).string();
        // A back-up is asked for so that the test also shows a refused target is not moved to its
        // .BAK name.
        auto written = writeFileAtomically(target, "bytes", BackupRule::BakExtension);
        ASSERT_FALSE(written);
        const WriteFault& fault = written.error();
        EXPECT_EQ(fault.kind, WriteFault::Kind::NotRegularFile);
        EXPECT_NE(fault.reason.find(c.says), std::string::npos) << fault.reason;
        EXPECT_TRUE(c.stillIs(modeOf(fs::path(target).lexically_normal().string())));
    }
    ::close(sock);
    EXPECT_TRUE(temporaries().empty());
    EXPECT_FALSE(fs::exists(dir / "fifo.BAK"));
}

TEST_F(OutputFileTest, LinkToAFileWritesTheFileAndKeepsTheLink) {
    fs::create_directory(dir / "real");
    put(dir / "real" / "data.dat", "old");
    ::chmod((dir / "real" / "data.dat").c_str(), 0600);
    // Two links in a row, link2.dat to link.dat to real/data.dat, with relative targets that count
    // from the folder of the link.
    fs::create_symlink("real/data.dat", dir / "link.dat");
    fs::create_symlink("link.dat", dir / "link2.dat");
    ASSERT_TRUE(writeFileAtomically((dir / "link2.dat").string(), "new", BackupRule::BakExtension));
    EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.dat"));
    EXPECT_EQ(readFile(dir / "real" / "data.dat"), "new");
    // The back-up lies beside the real file and takes its name from it, not from the link the
    // caller gave.
    EXPECT_EQ(readFile(dir / "real" / "data.BAK"), "old");
    EXPECT_EQ(modeOf(dir / "real" / "data.dat") & 0777, 0600u);
    EXPECT_FALSE(fs::exists(dir / "link.BAK"));

    // One link leads into a folder that does not exist, the other to itself; both count as broken,
    // and no file is created through them.
    fs::create_symlink("nowhere/x.dat", dir / "dangling");
    fs::create_symlink("loop", dir / "loop");
    for (const char* name : {"dangling", "loop"}) {
        auto written = writeFileAtomically((dir / name).string(), "x");
        ASSERT_FALSE(written) << name;
        EXPECT_EQ(written.error().kind, WriteFault::Kind::BrokenLink);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
}

TEST_F(OutputFileTest, WriteProtectedFileIsRefused) {
    put(dir / "ro.dat", "keep");
    ::chmod((dir / "ro.dat").c_str(), 0444);
    // A rename over the file needs write permission on the folder only, so the system would not
    // object to replacing it. The writer has to look at the file's mode, and since the test does
    // not skip for root, who passes access checks, the mode alone must decide.
    auto written = writeFileAtomically((dir / "ro.dat").string(), "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, WriteFault::Kind::WriteProtected);
    EXPECT_EQ(readFile(dir / "ro.dat"), "keep");
}

TEST_F(OutputFileTest, FileSizeLimitIsAReportedFailure) {
    put(dir / "big.dat", "the old content");
    put(dir / "big.BAK", "the old back-up");
    // The limit holds for a whole process, and a lowered hard limit cannot be raised again without
    // privilege, so only a child takes it on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child answers by its exit code alone and leaves through _exit, so that gtest and the
    // fixture's tear-down do not run a second time in it.
    if (child == 0) {
        // 8 bytes, soft and hard, against 4096 to be written.
        rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = writeFileAtomically((dir / "big.dat").string(), std::string(4096, 'x'),
                                           BackupRule::BakExtension);
        ::_exit(!written && written.error().error == EFBIG && written.error().step == "write" ? 0
                                                                                              : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Beyond the limit the kernel also sends SIGXFSZ, which by default ends the process. A normal
    // exit shows that the failure came back as EFBIG instead.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dir / "big.dat"), "the old content");
    // The previous back-up survives too, so it may not be given up before the new content is
    // completely written.
    EXPECT_EQ(readFile(dir / "big.BAK"), "the old back-up");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(OutputFileTest, BackupKeepsTheOldFileUnderItsBackupName) {
    struct Case {
        const char* name;
        const char* backup; // nullptr: replaced without a back-up
    };
    // The part after the last dot is replaced: a.b.c gives a.b.BAK. Where only leading dots exist,
    // as in .profile or ..x, there is no extension and .BAK is added. A name that already ends in
    // .bak, in either case, gets no back-up.
    const Case cases[] = {
        {"X.DAT", "X.BAK"},     {".profile", ".profile.BAK"}, {".ninja_deps", ".ninja_deps.BAK"},
        {"a.b.c", "a.b.BAK"},   {"low.bak", nullptr},         {"UP.BAK", nullptr},
        {"plain", "plain.BAK"}, {"..x", "..x.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content holds the name, so a back-up left by another case cannot pass for this
        // one.
        put(dir / c.name, std::string("old ") + c.name);
        ASSERT_TRUE(writeFileAtomically((dir / c.name).string(), "new", BackupRule::BakExtension));
        EXPECT_EQ(readFile(dir / c.name), "new");
        if (c.backup) {
            EXPECT_EQ(readFile(dir / c.backup), std::string("old ") + c.name);
        }
    }
    // What .profile or .ninja_deps would become if the leading dot were taken for the start of an
    // extension.
    EXPECT_FALSE(fs::exists(dir / ".BAK"));
    EXPECT_FALSE(fs::exists(dir / "low.BAK"));
    EXPECT_FALSE(fs::exists(dir / "UP.BAK.BAK"));
    // A dot in a folder's name, here b.c, must not be taken for the file's extension.
    EXPECT_EQ(tolv::os::backupFileName("/a/b.c/name"), "/a/b.c/name.BAK");
    EXPECT_EQ(tolv::os::backupFileName("/a/.b/.rc"), "/a/.b/.rc.BAK");

    // Without the rule, no back-up is made.
    put(dir / "nobak.dat", "old");
    ASSERT_TRUE(writeFileAtomically((dir / "nobak.dat").string(), "new"));
    EXPECT_FALSE(fs::exists(dir / "nobak.BAK"));

    // A back-up name taken by a folder stops the write before anything changes.
    put(dir / "f.dat", "old");
    fs::create_directory(dir / "f.BAK");
    auto written = writeFileAtomically((dir / "f.dat").string(), "new", BackupRule::BakExtension);
    ASSERT_FALSE(written);
    EXPECT_EQ(readFile(dir / "f.dat"), "old");
    EXPECT_TRUE(temporaries().empty());
}

// The back-up name may already be a second link of the file being replaced (made with
// `ln`, or by another writer of the same name a moment before): renaming one link onto
// the other does nothing, and the writer's own link must not stay behind.
TEST_F(OutputFileTest, ABackupThatIsALinkOfTheTargetLeavesNoTemporary) {
    put(dir / "f.dat", "old");
    fs::create_hard_link(dir / "f.dat", dir / "f.BAK");
    ASSERT_TRUE(writeFileAtomically((dir / "f.dat").string(), "new", BackupRule::BakExtension));
    EXPECT_EQ(readFile(dir / "f.dat"), "new");
    // Both names shared one file before the write. "old" here shows that the new content went into
    // a new file and was not written over the shared one.
    EXPECT_EQ(readFile(dir / "f.BAK"), "old");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(temporaries().empty()) << temporaries().front();

    // Writers of one name at once meet that case among themselves.
    std::vector<std::thread> writers;
    // Three writers with 100 writes each, all using f.dat and f.BAK.
    for (int w = 0; w < 3; ++w)
        writers.emplace_back([this, w] {
            for (int i = 0; i < 100; ++i)
                // Some writers lose the race for a name; the file is still one writer's.
                static_cast<void>(writeFileAtomically((dir / "f.dat").string(),
                                                      "writer " + std::to_string(w),
                                                      BackupRule::BakExtension));
        });
    // All writers must have finished first, as a temporary seen during a write would be no fault.
    for (auto& t : writers) t.join();
    // Which writer came last is open; only the common beginning of the three contents can be
    // checked.
    EXPECT_EQ(readFile(dir / "f.dat").rfind("writer ", 0), 0u);
    EXPECT_TRUE(temporaries().empty()) << temporaries().size() << " left, " << temporaries()[0];
}

TEST_F(OutputFileTest, NoNameAndMissingFolderAreReported) {
    auto empty = writeFileAtomically("", "x");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().kind, WriteFault::Kind::NoName);
    auto missing = writeFileAtomically((dir / "no" / "such.dat").string(), "x");
    ASSERT_FALSE(missing);
    // The writer does not create the missing folder; the system's own error number reaches the
    // caller.
    EXPECT_EQ(missing.error().error, ENOENT);
    EXPECT_FALSE(missing.error().reason.empty());
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsOwnerWhereTheProcessMaySetIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    put(dir / "theirs.dat", "old");
    // Plain numbers, for which no account need exist; they differ so that user and group mixed up
    // would show.
    ASSERT_EQ(::chown((dir / "theirs.dat").c_str(), 4321, 4322), 0);
    ASSERT_TRUE(writeFileAtomically((dir / "theirs.dat").string(), "new"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "theirs.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A signal that ends the program in the middle of a write takes the temporary file
// with it: a watcher thread sends SIGTERM as soon as the temporary file appears. The
// write itself installs the handlers, as nothing else in the child does.
TEST_F(OutputFileTest, ASignalDuringTheWriteLeavesNoTemporary) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The watch is set before the write starts, so the creation of the temporary file cannot
        // be missed.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(watch, dir.c_str(), IN_CREATE);
        // The read blocks until a file is created in the folder. What the event says does not
        // matter; its arrival is enough to send the signal to the whole process.
        std::thread watcher([watch] {
            alignas(inotify_event) char buffer[4096];
            while (::read(watch, buffer, sizeof buffer) > 0) ::kill(::getpid(), SIGTERM);
        });
        // Detached, because destroying a thread object that is still joinable would call
        // std::terminate.
        watcher.detach();
        // 32 << 20 is 33,554,432 bytes, meant to keep the write busy when the signal comes. Should
        // the write return first, pause() waits for the signal, but big.dat would then exist and
        // the last check fail.
        static_cast<void>(
            writeFileAtomically((dir / "big.dat").string(), std::string(32 << 20, 'x')));
        ::pause();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // After the clean-up the process must still die of the signal, so that its parent sees the
    // true cause; an ordinary exit, whatever its code, fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(temporaries().empty());
    EXPECT_FALSE(fs::exists(dir / "big.dat"));
}
