#!/usr/bin/env bash
# Fails when a source file includes a layer it may not use, or a platform library's
# header (quoted or angled) outside the one file that wraps it. Every layer's library
# exports the whole src/ folder as its include path, so the compiler alone would accept
# a wrong-way include. Inside app/ the rooms (shell, runs, dialogs, ...) stand in an
# order of their own, checked the same way.
# Usage: scripts/check_layers.sh [source folder]   (default: this repository's src/)
set -euo pipefail
root=${1:-$(dirname "$0")/../src}

# The layers each folder may include besides its own. A file listed by its path
# overrides its folder: the programs' main.cpp files are not part of a layer library.
declare -A allowed=(
    [text]=""
    [os]=""
    [engine]="text os"
    [tv]="text os"
    # The drawing core, and the presenters that show its pictures.
    [draw]="text os"
    [show]="text os draw"
    [plot]="text os engine draw"
    [spice]="text os engine"
    [cli]="text os engine draw plot"
    [app]="text os engine tv draw show plot"
    # The browser build's module: what computes and draws, and the subcommands.
    [web]="text os engine draw plot cli"
    # The tolv-spice program takes the subcommands' parameter options.
    [spice/main.cpp]="text os engine spice cli"
    [main.cpp]="text os cli app"
    # The counting operators new and delete, linked into the program alone.
    [counting_operator_new.cpp]="app"
)
# Platform libraries: the headers of each (extended regular expressions, matched against
# the whole name, quoted or angled alike) and the one file that wraps the library. An
# empty file means no file of ours includes it: SDL alone talks to X11 and Wayland.
declare -A platform=(
    ['(n?cursesw?/.*|n?cursesw?\.h|term\.h|panel\.h)']=tv/terminal_backend.cpp
    ['SDL2?[/.].*']=show/sdl_display.cpp
    ['cairo([-/.].*)?']=draw/cairo_output.cpp
    ['(ft2build\.h|freetype2?/.*)']=draw/cairo_output.cpp
    ['(png|pngconf)\.h|libpng[0-9]*/.*']=draw/png_writer.cpp
    ['(X11|xcb|wayland)[-/].*']=""
)

# The rooms of app/ in their order: a file includes its own room and those after it.
# The program's command numbers (app/shell/commands.h) are for every room.
declare -A app_room=([shell]=0 [runs]=1 [dialogs]=2 [views]=3 [printing]=4 [widgets]=5)
app_shared=app/shell/commands.h
room_of() { # the room of an app/ path, or nothing when it is in none
    local rest=${1#app/}
    [[ $rest == */* && -v app_room[${rest%%/*}] ]] && echo "${rest%%/*}"
}

faults=0
fault() {
    echo "$1" >&2
    faults=$((faults + 1))
}

while IFS= read -r -d '' path; do
    file=${path#"$root"/}
    if [[ -v allowed[$file] ]]; then
        own="" may=${allowed[$file]}
    else
        own=${file%%/*} may=${allowed[$own]-}
        [[ $file == */* && -v allowed[$own] ]] || {
            fault "$file: folder '$own' is not in the layer table"
            continue
        }
    fi
    room=""
    if [[ $own == app ]]; then
        room=$(room_of "$file") || {
            fault "$file: not in a room of app/ (${!app_room[*]})"
            continue
        }
    fi
    line=0
    while IFS= read -r text; do
        line=$((line + 1))
        [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\">]*) ]] || continue
        open=${BASH_REMATCH[1]} header=${BASH_REMATCH[2]}
        [[ $open == '"' ]] && shown="\"$header\"" || shown="<$header>"
        platform_header=false
        for pattern in "${!platform[@]}"; do
            [[ $header =~ ^($pattern)$ ]] || continue
            platform_header=true
            home=${platform[$pattern]}
            if [[ -z $home ]]; then
                fault "$file:$line: includes $shown; no file of ours includes that library"
            elif [[ $file != "$home" ]]; then
                fault "$file:$line: $shown belongs in $home alone"
            fi
        done
        # Any other angled header is a standard or system one; a quoted one is ours.
        [[ $open == '"' && $platform_header == false ]] || continue
        layer=${header%%/*}
        [[ $header == */* ]] || layer=$own
        [[ $layer == "$own" || " $may " == *" $layer "* ]] ||
            fault "$file:$line: includes \"$header\"; '$own' may include only: ${may:-std}"
        if [[ -n $room && $layer == app && $header != "$app_shared" ]]; then
            to=$(room_of "$header") || to=""
            [[ -n $to ]] && ((app_room[$to] >= app_room[$room])) ||
                fault "$file:$line: includes \"$header\"; room '$room' of app/ may include only the rooms after it"
        fi
    done <"$path"
done < <(find "$root" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if ((faults > 0)); then
    echo "$faults include(s) against the layer table (scripts/check_layers.sh)" >&2
    exit 1
fi
