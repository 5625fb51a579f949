#pragma once
// The one rule for a test that needs a program from outside (tmux, xvfb-run, xterm,
// valgrind, poppler's and libxml2's tools, ...): where one is missing the test is
// skipped, and CTest shows it as skipped; under CI (CI=true), where scripts/deps.sh
// installs every one of them, a missing program fails the test instead, so that a
// test can never pass by not running.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace tolv::fixtures {

inline bool toolInstalled(const std::string& name) {
    const std::string probe = "command -v '" + name + "' >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// Whether the tests run under CI, whose machine must have every tool.
inline bool underCi() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string value = ci;
    return !value.empty() && value != "0" && value != "false";
}

// The names among `names` that are not installed, separated by blanks; empty when
// all are.
inline std::string missingTools(std::initializer_list<const char*> names) {
    std::string missing;
    for (const char* name : names)
        if (!toolInstalled(name)) missing += (missing.empty() ? "" : " ") + std::string(name);
    return missing;
}

} // namespace tolv::fixtures

// In a test body or a fixture's SetUp: skips the test (fails it under CI) unless
// every program named is installed.
#define TOLV_REQUIRE_TOOLS(...)                                                                    \
    do {                                                                                           \
        const std::string tolvMissingTools = ::tolv::fixtures::missingTools({__VA_ARGS__});        \
        if (!tolvMissingTools.empty()) {                                                           \
            if (::tolv::fixtures::underCi())                                                       \
                FAIL() << "not installed: " << tolvMissingTools                                    \
                       << " (CI=true: scripts/deps.sh must have installed it)";                    \
            GTEST_SKIP() << "not installed: " << tolvMissingTools << " (scripts/deps.sh)";         \
        }                                                                                          \
    } while (0)

// The same rule for a test that only root can run (another user's processes, a
// login through runuser): skipped for other users, failed under CI, which runs as root.
#define TOLV_REQUIRE_ROOT(why)                                                                     \
    do {                                                                                           \
        if (::geteuid() != 0) {                                                                    \
            if (::tolv::fixtures::underCi())                                                       \
                FAIL() << "not root: " << (why) << " (CI runs as root)";                           \
            GTEST_SKIP() << "not root: " << (why);                                                 \
        }                                                                                          \
    } while (0)
