#pragma once
// --plot FILE.png and --bw of the calculation commands: the graph of the run, as the
// graph screen shows it, written as a PNG file.
#include <string>

#include <CLI/CLI.hpp>

#include "engine/state.h"

namespace tolv::cli {

struct PlotOptions {
    std::string file; // --plot FILE.png; empty: no picture
    bool bw = false;  // --bw: the black-and-white picture with the source data
};

void addPlotOptions(CLI::App& command, PlotOptions& options);

// Draws the graph that state.run.GraphSelect names for the run now in the state into
// options.file, in colour mode or (--bw) in black-and-white mode. The font and driver
// files are taken from the program's folder, their names matched without regard to
// letter case. Returns 0, or prints one line on stderr and returns 1 when a file
// cannot be read or written. Without --plot it does nothing and returns 0.
int writePlotPng(const PlotOptions& options, engine::State& state);

} // namespace tolv::cli
