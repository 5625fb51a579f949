// main() of a test program that CTest runs as one entry rather than test by test:
// exit code 77 when every test that ran passed and one at least skipped itself, so
// that CTest (SKIP_RETURN_CODE 77) shows the entry as skipped, not as passed.
#include <gtest/gtest.h>

#include "common/skip_status.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return tolv::fixtures::skipStatus(RUN_ALL_TESTS());
}
