#!/usr/bin/env bash
# Sets up what is missing, builds Tolv into build/ and runs it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target tolv >/dev/null
exec build/tolv "$@"
