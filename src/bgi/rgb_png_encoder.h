#pragma once
// Encodes a red-green-blue picture (such as a scaled one from bgi/cairo_output.h) as
// a PNG image with text chunks that say what it shows.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bgi/cairo_output.h"

namespace tolv::bgi {

// Keyword and UTF-8 text of one text chunk, e.g. {"Title", "..."}, {"Software", "..."}.
using PngText = std::pair<std::string, std::string>;

// The PNG bytes; nothing when the encoder fails, with the reason in `error`.
std::optional<std::vector<std::uint8_t>>
encodeRgbPng(const RgbImage& image, const std::vector<PngText>& texts, std::string& error);

} // namespace tolv::bgi
