// `cmake --install` into a prefix of the test's own, the tree moved elsewhere, and the
// installed program run as a user who may not write into it: the command line, the
// graph picture and a whole session in a terminal put their files into the folder
// the program was started from, and nothing in the installed tree changes.
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "install_support.h"

namespace tolv::install {
namespace {

class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder("install");
        const fs::path staging = *scratch_ / "staging";
        const Shell install = shell("cmake --install " + quoted(std::string(TOLV_BUILD_DIR)) +
                                    " --prefix " + quoted(staging));
        installed_ = install.status == 0;
        installLog_ = install.output;
        if (!installed_) return;
        // Moved as a whole: the program must find its files from where it now is.
        fs::create_directories(*scratch_ / "elsewhere");
        tree_ = *scratch_ / "elsewhere" / "tolv-tree";
        fs::rename(staging, tree_);
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    static fs::path program() { return tree_ / "bin" / "tolv"; }

    static ScratchFolder* scratch_;
    static fs::path tree_;
    static bool installed_;
    static std::string installLog_;
};

ScratchFolder* InstalledTree::scratch_ = nullptr;
fs::path InstalledTree::tree_;
bool InstalledTree::installed_ = false;
std::string InstalledTree::installLog_;

TEST_F(InstalledTree, HasTheFilesOfAnInstalledProgramWhereTheyBelong) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(program())));
    for (const char* file :
         {"share/tolv/egavga.bgi", "share/tolv/alem.chr", "share/doc/tolv/HERSHEY-NOTICE",
          "share/doc/tolv/copyright", "share/doc/tolv/changelog.gz", "share/man/man1/tolv.1.gz",
          "share/bash-completion/completions/tolv"})
        EXPECT_TRUE(fs::is_regular_file(tree_ / file)) << file;
    // Nothing beside the program but the program.
    std::set<std::string> inBin;
    for (const auto& e : fs::directory_iterator(tree_ / "bin")) inBin.insert(e.path().filename());
    EXPECT_EQ(inBin, std::set<std::string>{"tolv"});
    EXPECT_FALSE(fs::exists(tree_ / "lib"));
}

TEST_F(InstalledTree, ProgramIsStripped) {
    // The program as built carries its debug information; the installed one not.
    EXPECT_LT(fs::file_size(program()), 8u << 20);
    EXPECT_LT(fs::file_size(program()), fs::file_size(TOLV_INSTALLED_BINARY));
    TOLV_REQUIRE_TOOLS("readelf");
    const Shell sections = shell("readelf -S -W " + quoted(program()));
    ASSERT_EQ(sections.status, 0) << sections.output;
    EXPECT_NE(sections.output.find(".text"), std::string::npos) << sections.output;
    EXPECT_EQ(sections.output.find(".debug_"), std::string::npos) << sections.output;
    EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << sections.output;
}

// A program without its data files says which folders it looked in, the command
// line and the interactive program alike.
TEST_F(InstalledTree, MissingDataFilesAreReportedWithTheFoldersTried) {
    const fs::path lonely = *scratch_ / "lonely";
    fs::create_directories(lonely / "bin");
    fs::copy_file(program(), lonely / "bin" / "tolv");
    const std::string tolv = quoted(lonely / "bin" / "tolv");
    const std::string folders =
        (lonely / "bin").string() + ", " + (lonely / "share" / "tolv").string();

    const Shell plot = shell("cd " + quoted(lonely) + " && " + tolv +
                             " out --given angle --plot x.png >/dev/null");
    EXPECT_EQ(plot.status, 1) << plot.output;
    EXPECT_NE(plot.output.find("alem.chr is not in " + folders), std::string::npos) << plot.output;
    EXPECT_FALSE(fs::exists(lonely / "x.png"));

    const Shell start =
        shell("cd " + quoted(lonely) + " && TOLV_STARTUP_DELAY_MS=0 " + tolv + " </dev/null");
    EXPECT_EQ(start.status, 1) << start.output;
    EXPECT_NE(start.output.find("Недоступен файл EGAVGA.BGI !!!\r\nАварийный выход.\r\n"),
              std::string::npos)
        << start.output;
    EXPECT_NE(start.output.find("egavga.bgi is not in " + folders), std::string::npos)
        << start.output;
}

// The one test that runs the moved tree as a user who may not write into it.
TEST_F(InstalledTree, RunsForAUserWhoMayNotWriteIntoItAndWritesOnlyWhereStarted) {
    TOLV_REQUIRE_TOOLS("tmux");
    const UnprivilegedUser user = UnprivilegedUser::find();
    if (!user.available) GTEST_SKIP() << user.why;
    if (!user.switchesUser()) shell("chmod -R a-w " + quoted(tree_));
    if (shell(user.prefix + "test -x " + quoted(program())).status != 0)
        GTEST_SKIP() << "the temporary folder " << fs::temp_directory_path()
                     << " is closed to the unprivileged user";

    // The folder the user starts from, with a file of theirs in it.
    const fs::path work = *scratch_ / "work";
    fs::create_directories(work);
    ASSERT_EQ(::chown(work.c_str(), user.uid, user.gid), 0);
    std::ofstream(work / "MARKER.DAT") << "x";
    ASSERT_EQ(::chown((work / "MARKER.DAT").c_str(), user.uid, user.gid), 0);
    const auto before = treeListing(tree_);
    // The installed tree really is closed to this user.
    EXPECT_NE(shell(user.prefix + "touch " + quoted(tree_ / "bin" / "probe")).status, 0);

    const std::string in = "cd " + quoted(work) + " && " + user.prefix;
    const Shell version = shell(in + quoted(program()) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, shell(quoted(std::string(TOLV_BINARY)) + " --version").output);

    const Shell plot =
        shell(in + quoted(program()) + " out --given angle --values 30 --plot out.png >/dev/null");
    EXPECT_EQ(plot.status, 0) << plot.output;
    EXPECT_EQ(fixtures::readFile(work / "out.png").substr(1, 3), "PNG");

    // No `lp` on the path: the printed lines go to LPT1.TXT in the working folder.
    // A time limit, so that nothing is left running should the test stop early.
    const std::string command = "cd " + quoted(work) + " && timeout --foreground 120 " +
                                user.prefix + "env -u TOLV_PRINTER PATH=/nonexistent " +
                                "TOLV_STARTUP_DELAY_MS=0 " + quoted(program()) +
                                "; echo exit-code=$?; sleep 20";
    PaneSession pane(*scratch_ / "tmux.socket", command);
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(pane.waitFor("О программе")) << pane.screen();
    // F2 opens the file dialog on the user's folder, not on the program's files.
    ASSERT_TRUE(pane.step("Enter F2", "Записать файл")) << pane.screen();
    ASSERT_TRUE(pane.waitFor("MARKER.DAT")) << pane.screen();
    EXPECT_EQ(pane.screen().find("egavga"), std::string::npos) << pane.screen();
    pane.type("SAVED.DAT");
    ASSERT_TRUE(pane.step("Enter", "Файл записан")) << pane.screen();
    // An energy run to its final selection, then "Печать" there.
    ASSERT_TRUE(pane.step("Enter F7", "Расчет КПД = f(I)")) << pane.screen();
    ASSERT_TRUE(pane.step("Down Down Enter", "Введите значение тока")) << pane.screen();
    pane.type("600");
    ASSERT_TRUE(pane.step("Enter", "КПД , cos F , Nu , X , G = f (U)")) << pane.screen();
    ASSERT_TRUE(pane.step("Enter", "Текущая информация")) << pane.screen();
    ASSERT_TRUE(pane.step("Right Enter", "Вы уверены ?")) << pane.screen();
    ASSERT_TRUE(pane.step("Enter", "Строки добавлены в файл")) << pane.screen();
    EXPECT_TRUE(pane.waitFor((work / "LPT1.TXT").string())) << pane.screen();
    pane.keys("Enter Escape");
    ASSERT_TRUE(pane.waitGone("Текущая информация")) << pane.screen();
    ASSERT_TRUE(pane.step("M-x", "exit-code=0")) << pane.screen();

    // The user's files, in the user's folder and the user's own.
    std::vector<std::string> written = {"out.png", "SAVED.DAT", "LPT1.TXT"};
    EXPECT_EQ(fixtures::readFile(work / "SAVED.DAT").substr(0, 34),
              "Data file from Tolv ( Grambeck )\r\n");
    EXPECT_NE(fixtures::readFile(work / "LPT1.TXT").find("Схема трёхфазная мостовая"),
              std::string::npos)
        << fixtures::readFile(work / "LPT1.TXT");
    for (const std::string& name : written) {
        struct stat st {};
        ASSERT_EQ(::stat((work / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_uid, user.uid) << name;
    }
    // Nothing under the prefix is new, gone or changed.
    EXPECT_EQ(treeListing(tree_), before);
}

} // namespace
} // namespace tolv::install
