#!/usr/bin/env bash
# Sets up what is missing, checks the formatting, builds everything with warnings as
# errors and runs all tests through CTest: once in an ordinary build (build/) and once
# with address and undefined-behaviour sanitizers (build-asan/).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)

# Every source file as the repository's .clang-format lays it out.
find src tests tools fuzz bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLV_SANITIZE=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no-sanitize

# Bounded fuzzing of the parsers (clang's libFuzzer); TOLV_FUZZ_SECONDS=0 skips it.
if [[ "${TOLV_FUZZ_SECONDS:-30}" != 0 ]]; then
    TOLV_FUZZ=1 scripts/deps.sh
    scripts/fuzz.sh
fi
