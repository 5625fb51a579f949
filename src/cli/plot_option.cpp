/*
 * Turns the picture and report options into files. The run's graph is drawn once, onto a pixel
 * canvas and into a recorded drawing at the same time: the canvas gives the unscaled PNG, the
 * recording gives the SVG, the PDF and the scaled PNG. The paper version is made from the
 * recording, not by drawing the run again. Each file is encoded in memory before it is written, so
 * a failed encoding leaves an old file as it was. Errors begin with the option they belong to.
 */
#include "cli/plot_option.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/command.h"
#include "cli/option_checks.h"
#include "cli/picture_info.h"
#include "cli/picture_metadata.h"
#include "cli/report_writer.h"
#include "draw/cairo_output.h"
#include "draw/canvas.h"
#include "draw/data_files.h"
#include "draw/driver_file.h"
#include "draw/font_registry.h"
#include "draw/graphics.h"
#include "draw/png_writer.h"
#include "draw/scaled_png_writer.h"
#include "draw/stroke_font.h"
#include "os/output_file.h"
#include "os/result.h"
#include "plot/graph_unit.h"
#include "plot/paper_style.h"
#include "plot/plot_factory.h"

namespace tolv::cli {

namespace {

// The graph of the run: the screen's picture and the drawing that made it.
struct Graph {
    draw::Canvas canvas;
    // The recorded drawing calls, which can be replayed at another size or in other colours, as
    // the canvas's pixels cannot.
    draw::Drawing drawing;
    draw::Palette palette;
};

// `option` names the option the failure is reported under.
CommandResult<> drawGraph(const std::string& option, engine::State& state, bool bw, Graph& graph) {
    // The same folders as the interactive program's, beside the executable first.
    std::error_code ec;
    const auto exeDir = draw::executableFolder(ec);
    if (!exeDir)
        return CommandError{kExitFile,
                            option + ": the program's folder is unknown: " + ec.message()};
    const auto folders = draw::dataFileFolders(*exeDir);

    const auto fontFile = draw::findDataFile(folders, draw::StrokeFont::kFileName);
    if (!fontFile) return CommandError{kExitFile, option + ": the font file " + fontFile.why()};
    draw::FontRegistry fonts;
    const auto font = fonts.registerFile(*fontFile);
    if (!font.ok()) return CommandError{kExitFile, option + ": " + font.why()};

    const auto driverFile = draw::findDataFile(folders, draw::DriverFile::kFileName);
    if (!driverFile)
        return CommandError{kExitFile, option + ": the driver file " + driverFile.why()};
    const auto driver = draw::DriverFile::load(*driverFile);
    if (!driver) return CommandError{kExitFile, option + ": " + driver.why()};
    // The folder where the driver file was really found, which need not be the first one searched.
    const std::filesystem::path folder = driverFile->parent_path();

    // Size and colours come from the driver file, so the canvas can be made only after it has
    // loaded.
    graph.canvas = draw::Canvas(driver->width(), driver->height());
    graph.palette = driver->palette();
    draw::Graphics graphics(graph.canvas, fonts);
    // Recording must start before the graph is drawn: anything drawn earlier would be on the
    // canvas but missing from the SVG and PDF.
    graphics.record(&graph.drawing);
    plot::GraphUnit unit(fonts, *font, folder);
    // A file has no keys to press: the screen's key prompt stays out of it.
    if (!plot::drawGraphOnce(state, unit, graphics, !bw, false))
        return CommandError{kExitUsage, option + ": this run has no graph"};
    return os::done();
}

// The graph in the paper style: the drawing and the screen's picture drawn from it.
Graph paperGraph(const Graph& screen, bool bw) {
    Graph paper;
    // The screen graph is left as it was, so one run can give a --plot in screen colours and a
    // report on paper.
    paper.drawing = plot::onPaper(screen.drawing, !bw);
    paper.palette = plot::paperPalette();
    // The screen's pixels in their paper colours.
    paper.canvas = draw::Canvas(screen.canvas.width(), screen.canvas.height());
    // The registry is empty, so the recording has to replay without looking up a font.
    const draw::FontRegistry noFonts;
    draw::Graphics(paper.canvas, noFonts).replay(paper.drawing);
    return paper;
}

// The picture file's bytes, or why they could not be made.
os::Result<std::vector<std::uint8_t>> encodePicture(const PlotOptions& o, const Graph& graph,
                                                    const engine::State& state,
                                                    const draw::DocumentInfo& info) {
    // The kind is taken without a test, so checkPlotOptions must have accepted the name first.
    switch (*pictureKindOf(o.file)) {
    case PictureKind::svg:
        return draw::renderSvg(graph.drawing, graph.palette, info);
    case PictureKind::pdf:
        // An empty page text means A4; only "fit" changes it.
        return draw::renderPdf(graph.drawing, graph.palette,
                               o.page == "fit" ? draw::PdfPage::fit : draw::PdfPage::a4Landscape,
                               info);
    case PictureKind::png:
        break;
    }
    if (o.scale == 1) {
        // The screen's picture: its own pixels, shown at 4:3 by their shape.
        PictureMetadata about = pictureMetadata(state, graph.canvas.width(), graph.canvas.height());
        // For 640 x 350 the shape is 4 x 350 = 1400 to 3 x 640 = 1920, divided by 40: 35 to 48, a
        // pixel taller than wide. Without it a viewer would show the picture too flat.
        return draw::PngWriter::encode(graph.canvas, graph.palette,
                                       {about.pixelWidth, about.pixelHeight, pngTextsOf(info)});
    }
    // Drawn anew from the recording at the larger size, not enlarged from the canvas; the result
    // is 4:3 by itself and needs no pixel shape.
    return draw::encodeScaledPng(graph.drawing, graph.palette, o.scale, pngTextsOf(info));
}

} // namespace

void addPlotOptions(CLI::App& command, PlotOptions& options) {
    // Kept for pictureInfo, which later reads the command's name and description; the App must
    // live until the files are written.
    options.command = &command;
    command
        .add_option("--plot", options.file,
                    "write the graph of the run as a picture: PNG, SVG or PDF by the name")
        ->type_name("FILE.png|.svg|.pdf")
        ->check(nonEmptyFileName());
    command
        .add_option("--scale", options.scale,
                    "a PNG N times as wide, anti-aliased, in the screen's 4:3 shape (2 to 8; "
                    "default 1: the screen's 640 x 350 picture)")
        ->check(CLI::Range(1, 8));
    command
        .add_option("--page", options.page,
                    "the PDF page: a4 (A4 landscape with margins, default) or fit (the "
                    "picture's own size)")
        ->check(CLI::IsMember({"a4", "fit"}));
    command.add_flag("--bw", options.bw, "the black-and-white graph with the source data");
    command.add_flag("--paper", options.paper,
                     "the graph for printing: white ground, dark curves, light grid, black "
                     "texts (the report's graph always is)");
    command
        .add_option("--report", options.report,
                    "write a PDF report: source data, given values, tables and graph")
        ->type_name("FILE.pdf")
        ->check(nonEmptyFileName());
}

namespace {

// Writes the file whole, or says why it could not.
os::Result<> writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = os::writeFileAtomically(path, view); !written)
        return os::failure("cannot write " + path + ": " + written.error().reason);
    return os::done();
}

} // namespace

// Only the last extension counts, in either case: "run.PDF" is a PDF, while "run.svg.bak", a bare
// ".png" and an empty name give nullopt.
std::optional<PictureKind> pictureKindOf(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") return PictureKind::png;
    if (ext == ".svg") return PictureKind::svg;
    if (ext == ".pdf") return PictureKind::pdf;
    return std::nullopt;
}

// An option that only shapes a file is refused when no such file is asked for, so that it is not
// silently ignored. An untouched value counts as not given; --scale 1 equals the default and
// therefore passes with any file.
CommandResult<> checkPlotOptions(const PlotOptions& o) {
    const auto kind = pictureKindOf(o.file);
    const bool png = kind.has_value() && *kind == PictureKind::png;
    const bool pdf = kind.has_value() && *kind == PictureKind::pdf;
    if (!o.file.empty() && !kind)
        return CommandError{kExitUsage,
                            "--plot " + o.file + ": the name must end in .png, .svg or .pdf"};
    // An empty optional compares unequal to pdf, so a report name with an unknown ending is
    // refused here too.
    if (!o.report.empty() && pictureKindOf(o.report) != PictureKind::pdf)
        return CommandError{kExitUsage, "--report " + o.report + ": the name must end in .pdf"};
    if (o.scale != 1 && !png) return CommandError{kExitUsage, "--scale: only with --plot FILE.png"};
    if (!o.page.empty() && !pdf)
        return CommandError{kExitUsage, "--page: only with --plot FILE.pdf"};
    if (o.bw && o.file.empty() && o.report.empty())
        return CommandError{kExitUsage, "--bw: only with --plot or --report"};
    if (o.paper && o.file.empty())
        return CommandError{kExitUsage, "--paper: only with --plot (the report is on paper)"};
    return os::done();
}

CommandResult<> writeRunFiles(const PlotOptions& o, const RunOutput& run, engine::State& state,
                              bool withGraph) {
    if (o.file.empty() && o.report.empty()) return os::done();
    // Runs before anything is drawn or written, and encodePicture depends on it.
    if (auto checked = checkPlotOptions(o); !checked) return checked.failure();
    Graph graph;
    // Without a graph the drawing code is not called at all: --plot then writes nothing, while a
    // report is still made.
    if (withGraph)
        if (auto drawn = drawGraph(o.file.empty() ? "--report" : "--plot", state, o.bw, graph);
            !drawn)
            return drawn;
    const draw::DocumentInfo info = pictureInfo(o.command, state);

    std::optional<Graph> paper;
    // Made once and shared: --paper uses it for the picture, and a report uses it even if the
    // picture keeps the screen's colours.
    if (withGraph && (o.paper || !o.report.empty())) paper = paperGraph(graph, o.bw);
    if (!o.file.empty() && withGraph) {
        const auto bytes = encodePicture(o, o.paper ? *paper : graph, state, info);
        if (!bytes) return CommandError{kExitFile, "--plot: " + bytes.why()};
        // The picture is written before the report is made, so it stays on disk if the report then
        // fails.
        if (auto written = writeBytes(o.file, *bytes); !written)
            return CommandError{kExitFile, "--plot: " + written.why()};
    }
    if (!o.report.empty()) {
        // A null drawing tells renderReport that there is no graph.
        const auto bytes = renderReport(run, state, paper ? &paper->drawing : nullptr,
                                        paper ? paper->palette : graph.palette, info);
        if (!bytes) return CommandError{kExitFile, "--report: " + bytes.why()};
        if (auto written = writeBytes(o.report, *bytes); !written)
            return CommandError{kExitFile, "--report: " + written.why()};
    }
    return os::done();
}

} // namespace tolv::cli
