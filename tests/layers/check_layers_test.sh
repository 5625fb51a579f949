#!/usr/bin/env bash
# The layer check passes on the tree and fails on a copy of it with one planted
# wrong-way include or misplaced platform header each. Works in its own scratch folder.
# Usage: check_layers_test.sh CHECK_SCRIPT SOURCE_FOLDER SCRATCH_FOLDER
set -euo pipefail
check=$1 source=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

"$check" "$source" || { echo "FAIL: the check rejects the tree itself"; exit 1; }

failures=0
# Each case: the file to plant the line in (made if missing), the line, and the
# text the check must report.
expect_rejected() {
    local file=$1 line=$2 report=$3 copy=$scratch/case
    rm -rf "$copy" && cp -r "$source" "$copy"
    mkdir -p "$(dirname "$copy/$file")"
    printf '%s\n' "$line" >>"$copy/$file"
    local out status=0
    out=$("$check" "$copy" 2>&1) || status=$?
    if [[ $status -eq 0 || $out != *"$file:"*"$report"* ]]; then
        echo "FAIL: $file with '$line' was not reported as '$report' (status $status): $out"
        failures=$((failures + 1))
    fi
}
expect_rejected engine/state.h '#include "tv/view.h"' 'includes "tv/view.h"'
expect_rejected text/cp866.cpp '#include "os/output_file.h"' 'includes "os/output_file.h"'
expect_rejected tv/view.h '#include "engine/state.h"' 'includes "engine/state.h"'
expect_rejected draw/canvas.h '#  include "plot/plot.h"' 'includes "plot/plot.h"'
expect_rejected plot/plot.h '#include "app/shell/run_program.h"' 'includes "app/shell/run_program.h"'
# The drawing core and what draws on it know nothing of the presenters.
expect_rejected draw/replayed_picture.h '#include "show/terminal_answers.h"' 'includes "show/terminal_answers.h"'
expect_rejected plot/plot.h '#include "show/graph_screen.h"' 'includes "show/graph_screen.h"'
expect_rejected cli/cli.h '#include "show/display.h"' 'includes "show/display.h"'
expect_rejected cli/cli.h '#include "app/shell/run_program.h"' 'includes "app/shell/run_program.h"'
expect_rejected spice/simulator.cpp '#include "cli/cli.h"' 'includes "cli/cli.h"'
expect_rejected engine/state.h '#include <ncurses.h>' '<ncurses.h> belongs in tv/terminal_backend.cpp'
expect_rejected tv/headless_backend.cpp '#include <SDL.h>' '<SDL.h> belongs in show/sdl_display.cpp'
expect_rejected draw/png_writer.cpp '#include <cairo.h>' '<cairo.h> belongs in draw/cairo_output.cpp'
# Platform headers, quoted as well as angled, each library outside its one file.
expect_rejected engine/state.h '#include "ncurses.h"' '"ncurses.h" belongs in tv/terminal_backend.cpp'
expect_rejected app/printing/printer.cpp '#include <ncursesw/curses.h>' 'belongs in tv/terminal_backend.cpp'
expect_rejected plot/plot.h '#include <png.h>' '<png.h> belongs in draw/png_writer.cpp'
expect_rejected draw/cairo_output.cpp '#include "png.h"' '"png.h" belongs in draw/png_writer.cpp'
expect_rejected draw/png_writer.cpp '#include <ft2build.h>' '<ft2build.h> belongs in draw/cairo_output.cpp'
expect_rejected show/sdl_display.cpp '#include "cairo-pdf.h"' 'belongs in draw/cairo_output.cpp'
expect_rejected tv/terminal_backend.cpp '#include "SDL2/SDL.h"' 'belongs in show/sdl_display.cpp'
expect_rejected show/sdl_display.cpp '#include <X11/Xlib.h>' 'no file of ours includes that library'
# The rooms of app/: none includes a room before it, and every file is in a room.
expect_rejected app/widgets/centred_button.h '#include "app/runs/run_context.h"' "room 'widgets' of app/ may include only the rooms after it"
expect_rejected app/dialogs/value.cpp '#include "app/shell/application.h"' "room 'dialogs' of app/ may include only the rooms after it"
expect_rejected app/printing/printout.cpp '#include "app/misc/notes.h"' "room 'printing' of app/ may include only the rooms after it"
expect_rejected app/loose.cpp '#include "text/cp866.h"' 'not in a room of app/'
expect_rejected gui/window.cpp '#include "text/cp866.h"' "folder 'gui' is not in the layer table"

# Allowed directions stay accepted in the copy.
copy=$scratch/case
rm -rf "$copy" && cp -r "$source" "$copy"
printf '%s\n' '#include "text/cp866.h"' >>"$copy/engine/state.h"
printf '%s\n' '#include "engine/state.h"' >>"$copy/plot/plot.h"
printf '%s\n' '#include "tv/view.h"' '#include "show/graph_screen.h"' >>"$copy/app/shell/run_program.h"
printf '%s\n' '#include "draw/canvas.h"' >>"$copy/show/display.h"
printf '%s\n' '#include "app/widgets/centred_text.h"' '#include "app/runs/graphs.h"' >>"$copy/app/shell/application.h"
printf '%s\n' '#include "app/shell/commands.h"' >>"$copy/app/widgets/centred_text.h"
# Our own headers whose names begin like a library's are not taken for it.
printf '%s\n' '#include "draw/cairo_output.h"' '#include "draw/png_writer.h"' >>"$copy/cli/cli.h"
printf '%s\n' '#include <pngwriter.h>' >>"$copy/draw/canvas.h"
"$check" "$copy" || { echo "FAIL: allowed includes were rejected"; failures=$((failures + 1)); }

rm -rf "$scratch"
exit $((failures > 0))
