#pragma once
// Encodes a canvas as a PNG image: an indexed-colour picture whose colour table is
// the given palette, so every pixel's colour number shows as its palette colour.
// Optional metadata: the shape of a pixel (pHYs, so that viewers show the picture at
// the aspect of the screen it was drawn for) and text chunks that say what it shows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draw/canvas.h"
#include "draw/palette.h"
#include "os/result.h"

namespace tolv::draw {

// How the pixels are packed and compressed. The default is what the encoding
// benchmark (bench/bgi_plot.cpp) found best for the plots: 4-bit pixels, no
// filter, zlib level 3 (as small as 8-bit pixels at level 6, in a third of the time).
struct PngEncoding {
    int bitDepth = 4;         // 4: two pixels a byte (colours 0 to 15); 8: one
    int filter = 0;           // 0 none, 1 sub, 2 up, 3 average, 4 Paeth, 5 adaptive
    int compressionLevel = 3; // zlib level 0 to 9
};

struct PngMetadata {
    // Width and height of one pixel in the same (unknown) unit, e.g. 35 x 48 for the
    // 640 x 350 screen shown at 4:3; 0 writes no pHYs chunk.
    std::uint32_t pixelWidth = 0, pixelHeight = 0;
    // Keyword (1 to 79 Latin letters, digits and spaces) and UTF-8 text; written as
    // iTXt chunks, uncompressed.
    std::vector<std::pair<std::string, std::string>> texts;
};

class PngWriter {
public:
    // The PNG bytes, or why the encoder failed. A canvas with colour numbers above
    // 15 is written with 8-bit pixels.
    static os::Result<std::vector<std::uint8_t>> encode(const Canvas& canvas,
                                                        const Palette& palette,
                                                        const PngMetadata& metadata = {},
                                                        const PngEncoding& encoding = {});
    // Writes the PNG to `path` through the one output-file writer (only a regular
    // file or a new name, replaced once the whole image is written); a failure holds
    // a one-line reason.
    static os::Result<> write(const std::filesystem::path& path, const Canvas& canvas,
                              const Palette& palette, const PngMetadata& metadata = {});
};

} // namespace tolv::draw
