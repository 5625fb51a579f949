#pragma once
// What every picture and report the calculation commands write says about itself, in
// the form each kind of file keeps it: the items of cli/picture_metadata.h (the
// program and its version, the command as it was given, the parameter set as the
// options that rebuild it), with a title and the date.
#include <string>
#include <vector>

#include "cli/parser.h"

#include "draw/cairo_output.h"
#include "draw/scaled_png_writer.h"
#include "engine/state.h"

namespace tolv::cli {

// The document information of a file drawn for `command` (nullptr: a command not
// known) from `state`, dated now.
draw::DocumentInfo pictureInfo(const CLI::App* command, const engine::State& state);

// The same as PNG text chunks: Title, Software, "Tolv run", "Tolv parameters",
// Creation Time.
std::vector<draw::PngText> pngTextsOf(const draw::DocumentInfo& info);

} // namespace tolv::cli
