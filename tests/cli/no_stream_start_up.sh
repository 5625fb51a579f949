#!/bin/sh
# The program builds no C++ standard stream before main, and links none that could
# then be used without having been built (see src/cli/parser.h): neither the streams'
# start-up nor the streams themselves are in it.
set -u
program="$1"
symbols=$(nm "$program") || { echo "nm cannot read $program"; exit 1; }
found=$(printf '%s\n' "$symbols" |
    grep -E ' (_ZNSt8ios_base4InitC[12]Ev|_ZSt4cout|_ZSt4cerr|_ZSt4clog|_ZSt3cin)(@.*)?$')
if [ -n "$found" ]; then
    echo "$program holds the standard streams:"
    echo "$found"
    exit 1
fi
echo "$program starts no standard stream"
