#pragma once
// Encodes a canvas for the kitty graphics protocol: the picture as PNG, in base64,
// sent in chunks of at most 4096 characters, shown at the cursor at its own pixel
// size. Quiet mode (q=2): the terminal sends no answer that could reach the keys.
#include <string>

#include "draw/canvas.h"
#include "draw/palette.h"
#include "draw/replayed_picture.h"

namespace tolv::show {

class KittyEncoder {
public:
    static constexpr std::size_t kChunk = 4096;

    // The escape sequences that show the picture; empty when it cannot be encoded.
    static std::string encode(const draw::Canvas& canvas, const draw::Palette& palette);
    // The same for an RGB picture, sent as zlib-compressed 24-bit pixels.
    static std::string encode(const draw::RgbPicture& picture);
    static std::string base64(const std::string& bytes);
};

} // namespace tolv::show
