#!/bin/sh
# The complete output (table, csv and json, with the exit codes) of COUNT seeded
# random commands, and its SHA-256: two builds whose digests agree print the same
# digits for every one of them.
#     tools/output_digest.sh TOLV RANDOM_REQUESTS COUNT [SEED]
set -eu
tolv=$1 requests=$2 count=$3 seed=${4:-15}
"$requests" --args --seed "$seed" "$count" | while IFS= read -r args; do
    for format in table csv json; do
        case "$args:$format" in factors*:csv) continue ;; esac
        echo "== $args --format $format"
        # shellcheck disable=SC2086 # the words of the command
        "$tolv" $args --format $format 2>&1 || echo "exit $?"
    done
done | sha256sum
