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
#include "cli/picture_metadata.h"
#include "plot/graph_unit.h"
#include "plot/plot_factory.h"

namespace tolv::cli {

namespace {

std::filesystem::path programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

} // namespace

void addPlotOptions(CLI::App& command, PlotOptions& options) {
    CLI::Option* plot =
        command.add_option("--plot", options.file, "write the graph of the run as a PNG file");
    plot->type_name("FILE.png");
    command.add_flag("--bw", options.bw, "the black-and-white graph with the source data")
        ->needs(plot);
}

int writePlotPng(const PlotOptions& options, engine::State& state) {
    if (options.file.empty()) return kExitDone;
    const std::filesystem::path folder = programFolder();

    const auto fontFile = bgi::findFileIgnoringCase(folder, bgi::StrokeFont::kFileName);
    if (!fontFile)
        return fail(kExitFile, std::string("--plot: the font file ") + bgi::StrokeFont::kFileName +
                                   " is missing in " + folder.string());
    bgi::FontRegistry fonts;
    const auto font = fonts.registerFile(*fontFile);
    if (!font.ok()) return fail(kExitFile, "--plot: " + font.error);

    std::string error;
    const auto driver = bgi::DriverFile::find(folder, error);
    if (!driver) return fail(kExitFile, "--plot: " + error);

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
