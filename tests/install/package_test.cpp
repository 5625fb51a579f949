// The Debian package made by `cpack -G DEB` from the build: its name, what it holds,
// its relations, lintian's verdict, and the program unpacked from it.
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "install_support.h"

namespace tolv::install {
namespace {

// The package is built once for the whole suite and its path kept in static members, as gtest
// makes a new fixture object for each test. Tests only read the package; what they unpack or write
// goes into folders of their own under scratch_.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without these tools scratch_ stays null and deb_ empty. SetUp() names the same three
        // tools, and an empty path is no regular file, so no test body gets as far as
        // dereferencing scratch_. Keep the two lists alike.
        if (!fixtures::missingTools({"cpack", "dpkg-deb", "dpkg-shlibdeps"}).empty()) return;
        scratch_ = new ScratchFolder("package");
        // The line break must go: the value becomes part of the file name below and is compared
        // with the Architecture field.
        arch_ = shell("dpkg --print-architecture").output;
        while (!arch_.empty() && arch_.back() == '\n') arch_.pop_back();
        // -B keeps the package out of the build folder. The exit status is not looked at here: a
        // failed run shows in SetUp() as a file that does not exist, with the log as the message.
        const Shell made =
            shell("cpack --config " + quoted(std::string(TOLV_BUILD_DIR) + "/CPackConfig.cmake") +
                  " -G DEB -B " + quoted(*scratch_ / "out"));
        cpackLog_ = made.output;
        // With version 1.2 on amd64 this is tolv_1.2_amd64.deb.
        deb_ = *scratch_ / "out" / ("tolv_" + std::string(TOLV_VERSION) + "_" + arch_ + ".deb");
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        TOLV_REQUIRE_TOOLS("cpack", "dpkg-deb", "dpkg-shlibdeps");
        // The one file the package may be: tolv_VERSION_ARCH.deb.
        ASSERT_TRUE(fs::is_regular_file(deb_)) << cpackLog_;
    }
    // One control field, without the line breaks at its end so that it can be compared whole;
    // those inside a long field such as Description stay. Standard error is part of the output, so
    // a complaint from dpkg-deb would show up in the value.
    static std::string field(const std::string& name) {
        std::string value = shell("dpkg-deb -f " + quoted(deb_) + " " + name).output;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    static ScratchFolder* scratch_;
    static fs::path deb_;
    static std::string arch_, cpackLog_;
};

ScratchFolder* DebianPackage::scratch_ = nullptr;
fs::path DebianPackage::deb_;
std::string DebianPackage::arch_, DebianPackage::cpackLog_;

TEST_F(DebianPackage, HoldsTheInstalledTreeUnderUsrOwnedByRoot) {
    const Shell contents = shell("dpkg-deb -c " + quoted(deb_));
    ASSERT_EQ(contents.status, 0) << contents.output;
    std::cout << contents.output;
    std::set<std::string> files;
    std::istringstream lines(contents.output);
    for (std::string line; std::getline(lines, line);) {
        // A line reads like `-rwxr-xr-x root/root 1234 DATE TIME ./usr/bin/tolv`: six words, the
        // first character of the mode giving the type. Directories are checked for owner and place
        // but do not enter the set.
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        words >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        // rfind from position 0 can match only at the start, so this means "begins with".
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << line;
        if (mode.front() == '-') files.insert(path);
    }
    // Sets are compared whole, so a file too many fails as surely as one too few. A newly
    // installed file has to be added here.
    EXPECT_EQ(files,
              (std::set<std::string>{
                  "./usr/bin/tolv", "./usr/share/tolv/egavga.bgi", "./usr/share/tolv/alem.chr",
                  "./usr/share/doc/tolv/HERSHEY-NOTICE", "./usr/share/doc/tolv/copyright",
                  "./usr/share/doc/tolv/changelog.gz", "./usr/share/man/man1/tolv.1.gz",
                  "./usr/share/bash-completion/completions/tolv"}));
}

TEST_F(DebianPackage, DependsOnEveryLibraryTheProgramIsLinkedWith) {
    const std::string depends = field("Depends");
    // For packages that may stand in either field. Libraries the program is linked with are looked
    // for in Depends alone, as the loader cannot start the program without them.
    const std::string relations = depends + ", " + field("Recommends");
    std::cout << "Depends: " << depends << "\nRecommends: " << field("Recommends") << "\n";
    // Each library the program names, found where the loader finds it, by the
    // package that holds it here.
    const std::string program = TOLV_INSTALLED_BINARY;
    // readelf gives the names the program itself asks for, without paths; ldd gives paths, but
    // also for the libraries of those libraries. The names of the first are looked up among the
    // paths of the second.
    const Shell needed = shell("readelf -d " + quoted(program));
    const Shell linked = shell("ldd " + quoted(program));
    ASSERT_EQ(needed.status, 0) << needed.output;
    ASSERT_EQ(linked.status, 0) << linked.output;
    std::map<std::string, std::string> pathOf;
    // `libm.so.6 => /lib/libm.so.6 (0x...)` gives the name libm.so.6 and the path after the arrow.
    const std::regex loaded(R"(^\s*(\S+) => (/\S+) )");
    const std::regex loader(R"(^\s*(/\S+) \()"); // the dynamic loader itself
    for (const std::string& line : lines(linked.output)) {
        std::smatch m;
        if (std::regex_search(line, m, loaded)) pathOf[m[1]] = m[2];
        // The loader's line has no arrow, only a path, so its file name serves as the key, which
        // is how a NEEDED entry would name it.
        if (std::regex_search(line, m, loader)) pathOf[fs::path(m[1].str()).filename()] = m[1];
    }
    const std::regex named(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    int libraries = 0;
    for (const std::string& line : lines(needed.output)) {
        std::smatch m;
        if (!std::regex_search(line, m, named)) continue;
        // A name ldd did not resolve gets an empty path from operator[], which the next line
        // reports.
        const std::string path = pathOf[m[1]];
        ASSERT_FALSE(path.empty()) << m[1] << " is not found by the loader";
        // The package database may know the file by another path than ldd prints, for instance
        // where /lib is a link to /usr/lib, hence the second try with realpath. sed cuts at the
        // first colon or comma: `libc6:amd64: /lib/...` becomes `libc6`.
        const Shell owner =
            shell("{ dpkg -S " + quoted(path) + " || dpkg -S \"$(realpath " + quoted(path) +
                  ")\"; } 2>/dev/null | grep -v '^diversion' | " + "head -n 1 | sed 's/[:,].*//'");
        const std::string package = owner.output.substr(0, owner.output.find('\n'));
        ASSERT_FALSE(package.empty()) << path;
        EXPECT_NE(depends.find(package), std::string::npos) << path << " of " << package;
        ++libraries;
    }
    // Had the pattern matched no line at all, the loop would have passed without checking
    // anything.
    EXPECT_GE(libraries, 3) << needed.output;
    // The window and the vector pictures are opened at run time, which no linker
    // record shows: the package names them itself.
    EXPECT_NE(relations.find("libsdl2-2.0-0"), std::string::npos) << relations;
    EXPECT_NE(relations.find("libcairo2"), std::string::npos) << relations;
    // The completion file works only where bash-completion reads it.
    EXPECT_NE(field("Recommends").find("bash-completion"), std::string::npos) << relations;
}

TEST_F(DebianPackage, DescribesItselfInEnglishAndRussian) {
    const std::string description = field("Description");
    EXPECT_NE(description.find("thyristor converter"), std::string::npos) << description;
    EXPECT_NE(description.find("тиристорного преобразователя"), std::string::npos) << description;
    EXPECT_EQ(field("Package"), "tolv");
    // An exact match: a package revision, as in 1.2-1, would fail here.
    EXPECT_EQ(field("Version"), TOLV_VERSION);
    EXPECT_EQ(field("Architecture"), arch_);
}

TEST_F(DebianPackage, LintianFindsNoError) {
    TOLV_REQUIRE_TOOLS("lintian");
    // lintian's temporary files go into the scratch folder and are removed with it.
    const fs::path tmp = *scratch_ / "lintian-tmp";
    fs::create_directories(tmp);
    // Only tags of level error make the status non-zero; warnings and hints are printed for the
    // reader of the log.
    const Shell verdict =
        shell("TMPDIR=" + quoted(tmp) + " lintian --fail-on error --display-info " + quoted(deb_));
    std::cout << verdict.output;
    EXPECT_EQ(verdict.status, 0) << verdict.output;
    EXPECT_EQ(verdict.output.find("\nE: "), std::string::npos) << verdict.output;
}

TEST_F(DebianPackage, UnpackedIntoATemporaryRootRuns) {
    const fs::path root = *scratch_ / "root";
    // -x only unpacks the files: nothing is installed on the system and no package script runs.
    ASSERT_EQ(shell("dpkg-deb -x " + quoted(deb_) + " " + quoted(root)).status, 0);
    const fs::path program = root / "usr" / "bin" / "tolv";
    const Shell version = shell(quoted(program) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    // Compared whole, with standard error in it, so even a stray warning fails the test.
    EXPECT_EQ(version.output, "tolv " + std::string(TOLV_VERSION) + "\n");
    // Its data files are found in usr/share/tolv of the unpacked tree.
    const fs::path work = *scratch_ / "work";
    // Outside the unpacked tree, so the data files cannot be found by way of the current folder.
    fs::create_directories(work);
    const Shell plot = shell("cd " + quoted(work) + " && " + quoted(program) +
                             " regul --current 5 --plot r.png >/dev/null");
    EXPECT_EQ(plot.status, 0) << plot.output;
    // A PNG file begins with one byte that is no letter, then "PNG", hence offset 1.
    EXPECT_EQ(fixtures::readFile(work / "r.png").substr(1, 3), "PNG");
    const std::string copyright = fixtures::readFile(root / "usr/share/doc/tolv/copyright");
    EXPECT_NE(copyright.find("Files: usr/share/tolv/alem.chr"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("Dr. A. V. Hershey"), std::string::npos) << copyright;
    // The program's own terms: the MIT licence of the LICENSE file, by its DEP-5 name.
    EXPECT_NE(copyright.find("Files: *\nCopyright: 2026 The Tolv developers\nLicense: Expat\n"),
              std::string::npos)
        << copyright;
    const std::string licence = fixtures::readFile(fs::path(TOLV_SOURCE_DIR) / "LICENSE");
    EXPECT_NE(licence.find("Copyright (c) 2026 The Tolv developers"), std::string::npos);
    const std::string grant = "Permission is hereby granted, free of charge";
    EXPECT_NE(licence.find(grant), std::string::npos);
    EXPECT_NE(copyright.find(grant), std::string::npos) << copyright;
}

} // namespace
} // namespace tolv::install
