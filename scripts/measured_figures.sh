#!/usr/bin/env bash
# Reruns the seeded sweeps and writes their counts into docs/testing-and-reliability.md,
# between the "figures: NAME begin/end" markers, so that a figure that no longer holds
# shows as a diff. Only counts, which the seeds fix; times vary and stay by hand.
# Usage: scripts/measured_figures.sh [--check] BUILD_FOLDER [DOCUMENT]
#   --check  writes nothing; fails, showing the difference, when the document differs.
set -euo pipefail
shopt -s inherit_errexit
check=false
if [[ ${1-} == --check ]]; then
    check=true
    shift
fi
build=${1:?usage: measured_figures.sh [--check] BUILD_FOLDER [DOCUMENT]}
doc=${2:-$(dirname "$0")/../docs/testing-and-reliability.md}
build=$(cd "$build" && pwd)

# The sweeps write their pictures into a scratch folder of their own.
scratch=$build/test-scratch/measured-figures
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT

# The "[ sweep    ] name: counts" lines a test binary prints.
sweepLines() {
    local out
    out=$(TMPDIR=$scratch "$build/tests/$1" --gtest_filter="$2" --gtest_color=no) || {
        echo "measured_figures.sh: $1 --gtest_filter=$2 failed" >&2
        exit 1
    }
    sed -n 's/^\[ sweep    \] //p' <<<"$out"
}

engine=$(sweepLines tests_engine '*Sweep*:EnergyRandomRuns.*')
cli=$(sweepLines tests_cli 'CliSweep*')

# One engine sweep's line by its name ("external: 1500 sets, refused 507; ...").
engineLine() {
    local line
    line=$(grep -m1 "^$1: " <<<"$engine") || {
        echo "measured_figures.sh: no sweep named '$1' in tests_engine" >&2
        exit 1
    }
    printf '%s\n' "${line#"$1: "}"
}
# A table row: the label, then the sweep's sets, refused sets and run outcomes.
engineRow() {
    local rest sets refused outcomes
    rest=$(engineLine "$2")
    sets=${rest%% sets,*}
    refused=${rest#*refused }
    refused=${refused%%;*}
    refused=${refused/, no current / (no current }
    [[ $refused == *"(no current"* ]] && refused+=")"
    outcomes=${rest#*; }
    printf '| %s | %s | %s | %s |\n' "$1" "$sets" "$refused" "$outcomes"
}
engineTable() {
    echo "| sweep | sets | refused | run outcomes |"
    echo "|---|---|---|---|"
    engineRow "every row alone at 0, min, max; all rows together at each (both circuits)" \
        "rows alone and together"
    engineRow "random groups of rows at 0 or a range end together" "random groups"
    engineRow "external characteristics" external
    engineRow "energy, modes 0 and 1" "energy curves"
    engineRow "energy at a fixed current" "energy at a fixed current"
    engineRow regulation regulation
}

# One count of the command-line sweep ("refused set 115").
cliCount() {
    local line=${cli%%, slowest*}
    [[ ", ${line#*: }, " =~ ,\ $1\ ([0-9]+), ]] || {
        echo "measured_figures.sh: no count '$1' in the command-line sweep" >&2
        exit 1
    }
    printf '%s' "${BASH_REMATCH[1]}"
}
cliBlock() {
    local runs=${cli%% runs:*} text
    text="$runs runs: refused set $(cliCount "refused set") (factors not finite, or the\
 voltage rule: one line on stderr, exit 2); refused $(cliCount refused) (values outside the\
 run's bounds, or several values in mode 1); JSON: ok $(cliCount ok), invalid\
 $(cliCount invalid), skipped $(cliCount skipped) (curves ok $(cliCount "curve ok"), invalid\
 $(cliCount "curve invalid"), skipped $(cliCount "curve skipped")); table: ended\
 $(cliCount "table ended"), invalid $(cliCount "table invalid"); CSV: ended\
 $(cliCount "csv ended"), invalid $(cliCount "csv invalid"); $(cliCount plots) pictures"
    fold -s -w 84 <<<"$text" | sed 's/ *$//; s/^/    /'
}

# The document with the text between each pair of markers replaced.
rewrite() {
    local name=$1 body=$2 text=$3
    local begin="<!-- figures: $name begin -->" end="<!-- figures: $name end -->"
    [[ $text == *"$begin"*"$end"* ]] || {
        echo "measured_figures.sh: $doc has no markers for '$name'" >&2
        exit 1
    }
    printf '%s%s\n\n%s\n\n%s%s' "${text%%"$begin"*}" "$begin" "$body" "$end" "${text#*"$end"}"
}

table=$(engineTable)
block=$(cliBlock)
current=$(cat "$doc")
updated=$(rewrite engine-sweeps "$table" "$current")
updated=$(rewrite cli-sweep "$block" "$updated")

if $check; then
    if [[ $updated != "$current" ]]; then
        echo "measured_figures.sh: $doc differs from the figures measured now" \
            "(scripts/measured_figures.sh BUILD_FOLDER rewrites it):" >&2
        diff -u "$doc" <(printf '%s\n' "$updated") >&2 || true
        exit 1
    fi
elif [[ $updated != "$current" ]]; then
    printf '%s\n' "$updated" >"$doc"
    echo "measured_figures.sh: $doc rewritten"
fi
