#pragma once
// The exit code of a test program run by CTest as one entry: 1 when a test failed,
// kSkippedExitCode when none failed and one at least was skipped (the entry's
// SKIP_RETURN_CODE), else 0.
#include <gtest/gtest.h>

namespace tolv::fixtures {

inline constexpr int kSkippedExitCode = 77;

inline int skipStatus(int runAllTestsResult) {
    if (runAllTestsResult != 0) return 1;
    return ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? kSkippedExitCode : 0;
}

} // namespace tolv::fixtures
