#include "cli/plot_option.h"

#include <filesystem>
#include <system_error>

#include "bgi/canvas.h"
#include "bgi/data_files.h"
#include "bgi/driver_file.h"
#include "bgi/font_registry.h"
#include "bgi/graphics.h"
#include "bgi/png_writer.h"
#include "bgi/stroke_font.h"
#include "cli/command.h"
#include "cli/option_checks.h"
#include "cli/picture_metadata.h"
#include "plot/graph_unit.h"
#include "plot/plot_factory.h"

namespace tolv::cli {

void addPlotOptions(CLI::App& command, PlotOptions& options) {
    CLI::Option* plot =
        command.add_option("--plot", options.file, "write the graph of the run as a PNG file");
    plot->type_name("FILE.png")->check(nonEmptyFileName());
    command.add_flag("--bw", options.bw, "the black-and-white graph with the source data")
        ->needs(plot);
}

int writePlotPng(const PlotOptions& options, engine::State& state) {
    if (options.file.empty()) return kExitDone;
    // The same folders as the interactive program's, beside the executable first.
    std::error_code ec;
    const auto exeDir = bgi::executableFolder(ec);
    if (!exeDir) return fail(kExitFile, "--plot: the program's folder is unknown: " + ec.message());
    const auto folders = bgi::dataFileFolders(*exeDir);

    std::string error;
    const auto fontFile = bgi::findDataFile(folders, bgi::StrokeFont::kFileName, error);
    if (!fontFile) return fail(kExitFile, "--plot: the font file " + error);
    bgi::FontRegistry fonts;
    const auto font = fonts.registerFile(*fontFile);
    if (!font.ok()) return fail(kExitFile, "--plot: " + font.error);

    const auto driverFile = bgi::findDataFile(folders, bgi::DriverFile::kFileName, error);
    if (!driverFile) return fail(kExitFile, "--plot: the driver file " + error);
    const auto driver = bgi::DriverFile::load(*driverFile, error);
    if (!driver) return fail(kExitFile, "--plot: " + error);
    const std::filesystem::path folder = driverFile->parent_path();

    bgi::Canvas canvas(driver->width(), driver->height());
    bgi::Graphics graphics(canvas, fonts);
    plot::GraphUnit unit(fonts, font.font, folder);
    if (!plot::drawGraphOnce(state, unit, graphics, !options.bw))
        return fail(kExitUsage, "--plot: this run has no graph");
    const PictureMetadata about = pictureMetadata(state, canvas.width(), canvas.height());
    bgi::PngMetadata metadata{about.pixelWidth, about.pixelHeight, about.texts};
    if (!bgi::PngWriter::write(options.file, canvas, driver->palette(), error, metadata))
        return fail(kExitFile, "--plot: " + error);
    return kExitDone;
}

} // namespace tolv::cli
