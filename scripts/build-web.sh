#!/usr/bin/env bash
# Builds the page that runs Tolv in a browser into one folder: index.html, its style
# and script, and tolv.js, the WebAssembly module (inside the script, so that the page
# opens from a file as well) made of the engine, the graphics layer with its recorded
# drawing, the plots and the subcommands with their batch request runner. The
# terminal program, the SDL window, cairo and the printer stay out.
#     scripts/build-web.sh [OUT_DIR [DATA_DIR]]
# OUT_DIR (default build/web) gets the page; its objects go to OUT_DIR.objects.
# DATA_DIR (default build) holds the generated font and driver files (alem.chr,
# egavga.bgi), which the module carries. Rebuilds only what changed (ninja).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/web}")
data=$(realpath -m "${2:-$root/build}")
work=$out.objects

command -v em++ >/dev/null || "$root/scripts/deps.sh"
for f in alem.chr egavga.bgi; do
    [[ -f $data/$f ]] || { echo "build-web: $data/$f is missing: build the program first" >&2; exit 1; }
done
# The emscripten tools run on node and look for their acorn package in Debian's
# folder, which a node from elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v em++ >/dev/null || { echo "build-web: em++ is not installed" >&2; exit 1; }

version=$(sed -n 's/^project(tolv VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
mkdir -p "$work/include" "$out"
# The two header-only libraries, without the rest of the system's include folder.
ln -sfn /usr/include/CLI "$work/include/CLI"
ln -sfn /usr/include/nlohmann "$work/include/nlohmann"

# What the browser cannot have: cairo and libpng (its pictures come from web/); the
# presenters of src/show stay out as a whole.
excluded='^src/draw/(cairo_output|png_writer|scaled_png_writer)\.cpp$|/main\.cpp$'
layers=(text os engine draw plot cli web)

{
    cat <<NINJA
cxxflags = -std=c++20 -O3 -DNDEBUG -fwasm-exceptions -Wall -Wextra -Werror -include $root/src/web/standard_library_gaps.h -DTOLV_VERSION_STRING=\"$version\" -I$root/src -I$work/include
rule cxx
  command = em++ \$cxxflags -MD -MF \$out.d -c \$in -o \$out
  depfile = \$out.d
  deps = gcc
  description = em++ \$in
rule ar
  command = rm -f \$out && emar rcs \$out \$in
  description = emar \$out
rule link
  command = em++ \$ldflags \$in -o \$out
  description = link \$out
rule copy
  command = cp \$in \$out
NINJA
    archives=()
    for layer in "${layers[@]}"; do
        objects=()
        for src in "$root"/src/"$layer"/*.cpp; do
            rel=${src#"$root"/}
            [[ $rel =~ $excluded ]] && continue
            obj=$work/obj/${rel%.cpp}.o
            echo "build $obj: cxx $src"
            # The engine and the request's parsing run at full speed; the rest (the
            # drawing, the plots, texts and files) is made small, so that the module
            # stays within 500 KB compressed.
            case $layer in
            engine | cli) ;;
            *) echo "  cxxflags = \$cxxflags -Os" ;;
            esac
            objects+=("$obj")
        done
        echo "build $work/lib$layer.a: ar ${objects[*]}"
        archives+=("$work/lib$layer.a")
    done
    exports=_tolv_batch_line,_tolv_request_words,_tolv_command,_tolv_parameters,_tolv_data_file,_tolv_setenv
    cat <<NINJA
build $out/tolv.js: link ${archives[*]} | $data/alem.chr $data/egavga.bgi
  ldflags = -O2 -fwasm-exceptions -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createTolv -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=$exports -sEXPORTED_RUNTIME_METHODS=ccall,FS --embed-file $data/alem.chr@/tolv/alem.chr --embed-file $data/egavga.bgi@/tolv/egavga.bgi -Wl,--whole-archive $work/libweb.a -Wl,--no-whole-archive
build $out/index.html: copy $root/web/index.html
build $out/page.js: copy $root/web/page.js
build $out/page.css: copy $root/web/page.css
NINJA
} >"$work/build.ninja.new"
# A build file that did not change keeps its time, so that ninja rebuilds nothing.
if ! cmp -s "$work/build.ninja.new" "$work/build.ninja"; then
    mv "$work/build.ninja.new" "$work/build.ninja"
else
    rm "$work/build.ninja.new"
fi
ninja -C "$work" -j "${TOLV_WEB_JOBS:-6}" --quiet 2>/dev/null || ninja -C "$work" -j "${TOLV_WEB_JOBS:-6}"
