#pragma once
// --plot, --scale, --page, --bw, --paper and --report of the calculation commands: the
// graph of the run, as the graph screen shows it (without its key prompt) or in the
// paper style, written as a PNG (the screen's own
// 640 x 350 picture, or an anti-aliased one N times as wide in the screen's 4:3
// shape), an SVG or a PDF picture; and a PDF report of the run with its graph.
#include <optional>
#include <string>

#include "cli/parser.h"

#include "cli/parameter_options.h"
#include "cli/run_output.h"
#include "engine/state.h"

namespace tolv::cli {

enum class PictureKind { png, svg, pdf };

struct PlotOptions {
    std::string file;   // --plot FILE.png|FILE.svg|FILE.pdf; empty: no picture
    bool bw = false;    // --bw: the black-and-white picture with the source data
    bool paper = false; // --paper: the picture in the paper style (the report's always is)
    int scale = 1;      // --scale N: a PNG N times as wide; 1 is the screen's picture
    std::string page;   // --page a4|fit: the PDF page; empty is a4
    std::string report; // --report FILE.pdf; empty: no report
    // The command whose options these are: what the files say was run.
    const CLI::App* command = nullptr;
};

void addPlotOptions(CLI::App& command, PlotOptions& options);

// The kind of picture a file name asks for, by its extension in any letter case.
std::optional<PictureKind> pictureKindOf(const std::string& file);

// Refuses, before the run, what cannot be written: an unknown extension, a report
// not named .pdf, --scale other than with a PNG, --page other than with a PDF, --bw
// without a picture or a report, --paper without a picture.
CommandResult<> checkPlotOptions(const PlotOptions& options);

// Writes the files the options ask for, for the run now in the state: the picture of
// the graph that state.run.GraphSelect names (only with `withGraph`; a run that ended
// in invalid data has none) and the report of `run`. The font and driver files are
// taken from the program's folder, their names matched without regard to letter case.
// Fails with exit 1 when a file cannot be read or written (2 when the run has no graph
// to draw). Without --plot and --report it does nothing.
CommandResult<> writeRunFiles(const PlotOptions& options, const RunOutput& run,
                              engine::State& state, bool withGraph);

} // namespace tolv::cli
