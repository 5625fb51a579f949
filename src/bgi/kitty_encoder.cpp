/*
 * Wraps a picture in kitty graphics escape sequences: the canvas becomes PNG bytes, these become
 * base64 text, and the text is cut into chunks that each get their own sequence.
 */
#include "bgi/kitty_encoder.h"

#include "bgi/png_writer.h"

namespace tolv::bgi {

std::string KittyEncoder::base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Three bytes give four digits; a short last group is padded, so the single byte 0x4D becomes
    // "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
    }
    return out;
}

std::string KittyEncoder::encode(const Canvas& canvas, const Palette& palette) {
    const auto png = PngWriter::encode(canvas, palette);
    if (!png) return {};
    const std::string data = base64(std::string(png->begin(), png->end()));
    std::string out;
    for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
        const bool last = at + kChunk >= data.size();
        out += "\x1b_G";
        // The picture's settings go with the first chunk only; m=1 announces that more follow. As
        // kChunk is a multiple of 4, no base64 group is split.
        if (at == 0) out += "a=T,f=100,q=2,";
        out += last ? "m=0;" : "m=1;";
        out += data.substr(at, kChunk);
        out += "\x1b\\";
    }
    return out;
}

} // namespace tolv::bgi
