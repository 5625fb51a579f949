#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# bounded time (TOLV_FUZZ_SECONDS, default 30) from its seed corpus; then replays
# every input kept under fuzz/regressions/<target>/. A crash fails the script and
# leaves its input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${TOLV_FUZZ_SECONDS:-30}
CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLV_FUZZ=ON -DTOLV_TESTS=OFF -DTOLV_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-fuzz --target fuzz_all >/dev/null
mkdir -p build-fuzz/artifacts
summary=()
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    work=build-fuzz/corpus-$name
    rm -rf "$work" && mkdir -p "$work"
    if [[ -d fuzz/regressions/$name ]] && compgen -G "fuzz/regressions/$name/*" >/dev/null; then
        build-fuzz/fuzz/fuzz_"$name" fuzz/regressions/"$name"/* >/dev/null 2>&1 ||
            { echo "fuzz_$name: a kept regression input fails again"; exit 1; }
    fi
    log=build-fuzz/fuzz_$name.log
    # The command line's messages would fill the log: its target's standard error is closed.
    quiet=()
    [[ $name == cli_options ]] && quiet=(-close_fd_mask=2)
    status=0
    build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "${quiet[@]}" -artifact_prefix=build-fuzz/artifacts/"$name"- "$work" "$corpus" >"$log" 2>&1 ||
        status=$?
    if [[ $status -eq 77 ]]; then
        summary+=("fuzz_$name: skipped: $(tail -n 1 "$log")")
        continue
    fi
    if [[ $status -ne 0 ]]; then
        tail -n 30 "$log"
        echo "fuzz_$name: crash found, input in build-fuzz/artifacts/"
        exit 1
    fi
    runs=$(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' | tail -n 1)
    summary+=("fuzz_$name: ${runs:-?} inputs in ${seconds}s, no crash")
done
printf '%s\n' "${summary[@]}"
