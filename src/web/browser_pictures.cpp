// The pictures of the graphics layer in the browser build, which has neither cairo
// nor libpng: the SVG comes from this program's own writer (draw/svg_writer.h), the
// same picture; a PDF, a report or a PNG is refused with a one-line reason, as the
// native program refuses them when cairo is missing. This file takes the place of
// draw/cairo_output.cpp, draw/png_writer.cpp and draw/scaled_png_writer.cpp there.
#include <cmath>

#include "draw/cairo_output.h"
#include "draw/png_writer.h"
#include "draw/scaled_png_writer.h"
#include "draw/svg_writer.h"

namespace tolv::draw {

namespace {
os::Failure notInTheBrowser(const char* what) {
    return os::failure(std::string(what) + " is not made in the browser: only SVG pictures are");
}
} // namespace

os::Result<std::vector<std::uint8_t>> renderSvg(const Drawing& drawing, const Palette& palette,
                                                const DocumentInfo& info) {
    const std::string svg = writeSvg(drawing, palette, info);
    return std::vector<std::uint8_t>(svg.begin(), svg.end());
}

os::Result<std::vector<std::uint8_t>> renderPdf(const Drawing&, const Palette&, PdfPage,
                                                const DocumentInfo&) {
    return notInTheBrowser("a PDF picture");
}

ImageSize scaledImageSize(const Drawing& drawing, int scale) {
    const int width = drawing.width * scale;
    return {width, static_cast<int>(std::lround(width * kScreenAspect))};
}

os::Result<> renderImageRows(const Drawing&, const Palette&, int, int, int, std::uint32_t*, int) {
    return notInTheBrowser("a scaled image");
}

os::Result<std::vector<std::uint8_t>> renderPdfReport(const std::vector<ReportBlock>&,
                                                      const Palette&, const DocumentInfo&,
                                                      const std::function<std::string(int, int)>&) {
    return notInTheBrowser("a PDF report");
}

os::Result<std::vector<std::uint8_t>> PngWriter::encode(const Canvas&, const Palette&,
                                                        const PngMetadata&, const PngEncoding&) {
    return notInTheBrowser("a PNG picture");
}

os::Result<> PngWriter::write(const std::filesystem::path&, const Canvas&, const Palette&,
                              const PngMetadata&) {
    return notInTheBrowser("a PNG picture");
}

os::Result<std::vector<std::uint8_t>> encodeScaledPng(const Drawing&, const Palette&, int,
                                                      const std::vector<PngText>&) {
    return notInTheBrowser("a PNG picture");
}

} // namespace tolv::draw
