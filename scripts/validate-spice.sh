#!/usr/bin/env bash
# The engine beside an ngspice simulation of the same converter.
#   scripts/validate-spice.sh [--quick] [--jobs N] [--out DIR] [tolv parameter options]
# Builds what is missing, simulates the plan and writes DIR/comparison.md,
# DIR/points.csv and DIR/boundaries.csv, with the netlists and simulator logs
# beside them. The whole plan covers regions of the parameter space (the
# defaults, large Xa, short and long L/R, high and low U1, both circuits,
# angles from 1 to 85 degrees); --quick takes one case of each region at the
# model's edge. DIR defaults to build/validation (build/validation-quick).
# Each simulation has a time limit from its length; --jobs N runs N at once.
# Exit status 1 when a deviation is beyond its region's limit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

quick=0
out=""
args=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --quick) quick=1; args+=("$1") ;;
        --out) out="$2"; shift ;;
        *) args+=("$1") ;;
    esac
    shift
done
if [[ -z "$out" ]]; then
    out=build/validation
    [[ $quick == 1 ]] && out=build/validation-quick
fi

if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target tolv-spice >/dev/null

build/tools/tolv-spice validate --out "$out" "${args[@]}"
