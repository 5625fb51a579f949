#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// `cmake --install` puts the program and its two data files into one folder and
// a link to the program into bin/.
TEST(Install, ProgramAndDataFilesTogether) {
    fs::path prefix = fs::temp_directory_path() / ("tolv-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    std::string cmd = std::string("cmake --install '") + TOLV_BUILD_DIR + "' --prefix '" +
                      prefix.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::path lib;
    for (const char* d : {"lib", "lib64", "lib/x86_64-linux-gnu"})
        if (fs::exists(prefix / d / "tolv" / "tolv")) lib = prefix / d / "tolv";
    ASSERT_FALSE(lib.empty());
    EXPECT_TRUE(fs::exists(lib / "alem.chr"));
    EXPECT_TRUE(fs::exists(lib / "egavga.bgi"));
    ASSERT_TRUE(fs::is_symlink(prefix / "bin" / "tolv"));
    EXPECT_EQ(std::system(((prefix / "bin" / "tolv").string() + " --version >/dev/null").c_str()),
              0);
    fs::remove_all(prefix);
}
