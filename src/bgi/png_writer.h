#pragma once
// Encodes a canvas as a PNG image: an indexed-colour picture whose colour table is
// the given palette, so every pixel's colour number shows as its palette colour, with
// text chunks that say what it shows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bgi/canvas.h"
#include "bgi/palette.h"
#include "bgi/png_text.h"

namespace tolv::bgi {

class PngWriter {
public:
    // The PNG bytes; nothing when the encoder fails, with the reason in `error`.
    static std::optional<std::vector<std::uint8_t>> encode(const Canvas& canvas,
                                                           const Palette& palette,
                                                           std::string& error,
                                                           const std::vector<PngText>& texts = {});
    // Writes the PNG to `path` through the one output-file writer (only a regular
    // file or a new name, replaced once the whole image is written); false with a
    // one-line reason in `error` on failure.
    static bool write(const std::filesystem::path& path, const Canvas& canvas,
                      const Palette& palette, std::string& error);
};

} // namespace tolv::bgi
