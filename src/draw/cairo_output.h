#pragma once
// A recorded drawing replayed on cairo surfaces: SVG and PDF (vector, texts as the
// font's strokes), an anti-aliased image at any scale, and a paged PDF report of
// texts, monospaced tables and pictures. Pictures keep the screen's 4:3 shape: a
// canvas pixel is 1.37 times as high as it is wide (350 rows over a 480-row height).
//
// cairo is loaded with dlopen the first time one of these is called, so that a
// program that writes no such file never loads it. Every function gives a failure
// with a one-line reason when cairo cannot be loaded or fails.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "draw/drawing.h"
#include "draw/palette.h"
#include "os/result.h"

namespace tolv::draw {

// What a file says about itself, in UTF-8. SVG: <title>, <desc> and <metadata>;
// PDF: the document information.
struct DocumentInfo {
    std::string title;
    std::string subject;  // what was run, e.g. the command line
    std::string keywords; // the parameter set
    std::string creator;  // program and version
    std::string date;     // ISO 8601, e.g. 2026-12-22T06:40:00
};

// The height a picture of `width` gets in the screen's 4:3 shape.
inline constexpr double kScreenAspect = 3.0 / 4.0;

enum class PdfPage {
    a4Landscape, // the picture centred on an A4 landscape page with 15 mm margins
    fit,         // a page of the picture's own size: 640 x 480 points
};

// The file's bytes, or why cairo could not make them.
os::Result<std::vector<std::uint8_t>> renderSvg(const Drawing& drawing, const Palette& palette,
                                                const DocumentInfo& info);

os::Result<std::vector<std::uint8_t>> renderPdf(const Drawing& drawing, const Palette& palette,
                                                PdfPage page, const DocumentInfo& info);

// The size of the picture `scale` times as wide as the drawing's canvas, in the 4:3
// shape: 640 x 350 at scale 2 gives 1280 x 960.
struct ImageSize {
    int width = 0;
    int height = 0;
};
ImageSize scaledImageSize(const Drawing& drawing, int scale);

// Draws rows top ... top + rows - 1 of that picture, anti-aliased, into `pixels`:
// 0x00RRGGBB numbers, `stride` bytes from the start of one row to the next. Bands of
// one picture may be drawn at the same time on several threads. `scale` 1 ... 16;
// a failure says why the rows could not be drawn.
os::Result<> renderImageRows(const Drawing& drawing, const Palette& palette, int scale, int top,
                             int rows, std::uint32_t* pixels, int stride);

// Draws the whole picture into `size` pixels (any size and shape; 1 ... 16384 a side),
// anti-aliased or, with Smoothing::none, in the palette's colours only; lines and
// glyph strokes are never thinner than one pixel, so a picture smaller than its
// canvas keeps every stroke. Same pixel format as renderImageRows.
enum class Smoothing { antialiased, none };
os::Result<> renderImage(const Drawing& drawing, const Palette& palette, ImageSize size,
                         Smoothing smoothing, std::uint32_t* pixels, int stride);

// One block of a report, laid out from the top of the page downwards.
struct ReportBlock {
    enum class Kind {
        title,     // large bold lines
        heading,   // bold lines, kept with what follows
        text,      // proportional lines
        monospace, // lines in a monospaced font with box-drawing and Cyrillic letters
        picture,   // the drawing across the text width, in the 4:3 shape
        pageBreak,
    };
    Kind kind = Kind::text;
    std::vector<std::string> lines; // UTF-8
    const Drawing* picture = nullptr;
};

// A4 portrait pages; a block that fits on a page but not on the rest of the current
// one starts a new page; longer monospaced blocks are split between lines. `footer`
// gives the text centred at the bottom of page `page` of `pages`. The PDF's bytes, or
// why cairo could not make them.
os::Result<std::vector<std::uint8_t>>
renderPdfReport(const std::vector<ReportBlock>& blocks, const Palette& palette,
                const DocumentInfo& info,
                const std::function<std::string(int page, int pages)>& footer);

} // namespace tolv::draw
