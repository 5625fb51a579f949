// Where the program finds its data files and where it works: beside a copy of the
// user's own, or in PREFIX/share/tolv of an installed tree while working in the folder
// it was started from.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/shell/folders.h"
#include "common/immutable_folder.h"

namespace tolv::app {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    std::vector<const char*> beside;  // files in PREFIX/bin, beside the executable
    std::vector<const char*> inShare; // files in PREFIX/share/tolv
    const char* driverIn;             // "bin", "share" or "" (missing)
    const char* fontIn;
    bool worksInProgramFolder;
};

// PREFIX/bin, PREFIX/share/tolv and a start folder in a scratch folder.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tolv_folders_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(bin());
        fs::create_directories(share());
        fs::create_directories(start());
    }
    void TearDown() override {
        if (immutable_) tolv::testing::setImmutable(bin(), false);
        fs::permissions(bin(), fs::perms::owner_all);
        fs::remove_all(root_);
    }
    fs::path bin() const { return root_ / "tree" / "bin"; }
    fs::path share() const { return root_ / "tree" / "share" / "tolv"; }
    fs::path start() const { return root_ / "start"; }
    fs::path folderNamed(const std::string& where) const {
        return where == "bin" ? bin() : share();
    }
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

    // No writing into bin/: permissions, and for root (whom they do not stop) the
    // immutable attribute. False when that cannot be made here.
    bool makeBinReadOnly() {
        fs::permissions(bin(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) immutable_ = tolv::testing::setImmutable(bin(), true);
        return !userMayWriteIn(bin());
    }

    fs::path root_;
    bool immutable_ = false;
};

class ProgramFoldersTest : public InstallTree, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ProgramFoldersTest, FindsTheFilesAndChoosesTheWorkingFolder) {
    const FolderCase& c = GetParam();
    for (const char* f : c.beside) touch(bin() / f);
    for (const char* f : c.inShare) touch(share() / f);

    const ProgramFolders folders = locateProgramFolders(bin(), start());

    auto expectFound = [&](const std::optional<fs::path>& found, const char* where,
                           const std::string& missing, const char* name) {
        if (*where) {
            ASSERT_TRUE(found) << name << ": " << missing;
            EXPECT_EQ(found->parent_path(), folderNamed(where)) << name;
        } else {
            ASSERT_FALSE(found) << name;
            // The report names the file and both folders tried.
            EXPECT_NE(missing.find(name), std::string::npos) << missing;
            EXPECT_NE(missing.find(bin().string()), std::string::npos) << missing;
            EXPECT_NE(missing.find(share().string()), std::string::npos) << missing;
        }
    };
    expectFound(folders.driver, c.driverIn, folders.driverMissing, "egavga.bgi");
    expectFound(folders.font, c.fontIn, folders.fontMissing, "alem.chr");
    EXPECT_EQ(folders.worksInProgramFolder, c.worksInProgramFolder);
    EXPECT_EQ(folders.workDir, c.worksInProgramFolder ? bin() : start());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFoldersTest,
    ::testing::Values(
        // A build folder or a user's own copy: everything in the program's folder.
        FolderCase{"Beside", {"egavga.bgi", "alem.chr"}, {}, "bin", "bin", true},
        FolderCase{"BesideInAnyCase", {"EGAVGA.BGI", "Alem.Chr"}, {}, "bin", "bin", true},
        // Files beside the program come first.
        FolderCase{"BesideBeforeShare",
                   {"egavga.bgi", "alem.chr"},
                   {"egavga.bgi", "alem.chr"},
                   "bin",
                   "bin",
                   true},
        // An installed tree: never the working folder, even when it may be written
        // (as root may).
        FolderCase{"Installed", {}, {"egavga.bgi", "alem.chr"}, "share", "share", false},
        FolderCase{"InstalledInAnyCase", {}, {"EGAVGA.bgi", "ALEM.CHR"}, "share", "share", false},
        FolderCase{"Split", {"egavga.bgi"}, {"alem.chr"}, "bin", "share", false},
        FolderCase{"NoFont", {"egavga.bgi"}, {}, "bin", "", false},
        FolderCase{"NoDriver", {}, {"alem.chr"}, "", "share", false},
        FolderCase{"Nothing", {}, {}, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy in a folder the user may not write works in the folder it was started from.
TEST_F(InstallTree, ReadOnlyCopyWorksInTheStartFolder) {
    touch(bin() / "egavga.bgi");
    touch(bin() / "alem.chr");
    if (!makeBinReadOnly()) GTEST_SKIP() << "cannot make a folder read-only here";
    const ProgramFolders folders = locateProgramFolders(bin(), start());
    ASSERT_TRUE(folders.driver && folders.font);
    EXPECT_EQ(folders.driver->parent_path(), bin());
    EXPECT_FALSE(folders.worksInProgramFolder);
    EXPECT_EQ(folders.workDir, start());
}

} // namespace
} // namespace tolv::app
