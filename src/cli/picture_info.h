#pragma once
// What every picture and report the calculation commands write says about itself:
// the program and its version, the command as it was given, and the whole parameter
// set, so that a file found later can be computed again.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "bgi/cairo_output.h"
#include "bgi/scaled_png_writer.h"
#include "engine/state.h"

namespace tolv::cli {

// "tolv out --given angle --values=30,60 --plot x.svg": the subcommand and its
// options as given (values as typed; a word with blanks or quotes in single quotes).
std::string commandLineOf(const CLI::App& command);

// "circuit=bridge shape=cos U1=220 Pxx=250 ... Uon=10": the circuit, the reference
// shape and every parameter's value text as the parameter table holds it.
std::string parameterSetText(const engine::State& state);

// The document information of a file drawn for `command` (nullptr: a command not
// known) from `state`, dated now.
bgi::DocumentInfo pictureInfo(const CLI::App* command, const engine::State& state);

// The same as PNG text chunks: Title, Software, Description, Comment, Creation Time.
std::vector<bgi::PngText> pngTextsOf(const bgi::DocumentInfo& info);

} // namespace tolv::cli
