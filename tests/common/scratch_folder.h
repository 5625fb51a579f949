#pragma once
// A test's own folder under the temporary folder, named for the process and the
// running test: made empty when the test starts, removed with everything in it when
// it ends. A case of a parameterised test is named "Name/3": its folder is "Name_3",
// one folder, not a folder inside another that the removal would leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace tolv::fixtures {

inline std::filesystem::path freshScratchFolder(const std::string& tag) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (tag + "-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The owner's rights come back first: a test may have taken them from the folder.
inline void removeScratchFolder(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir, ignored);
}

} // namespace tolv::fixtures
