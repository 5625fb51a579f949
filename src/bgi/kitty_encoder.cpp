/*
 * Writes pictures as escape sequences of the kitty graphics protocol. A canvas travels as a PNG,
 * an RGB picture as zlib-packed raw pixels; both then pass through base64() and chunked(). An
 * empty string means that nothing could be encoded.
 */
#include "bgi/kitty_encoder.h"

#include <zlib.h>

#include "bgi/png_writer.h"

namespace tolv::bgi {

std::string KittyEncoder::base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Three bytes become four digits, with "=" for missing ones: "Ma" gives v = 0x4D6100, digits
    // 19, 22, 4 and so "TWE=".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
        // other bits.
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

namespace {

// The picture's data in chunks; `keys` go with the first one.
std::string chunked(const std::string& data, const std::string& keys) {
    std::string out;
    // The test at == 0 lets empty data still produce one closing chunk.
    for (std::size_t at = 0; at < data.size() || at == 0; at += KittyEncoder::kChunk) {
        // m=1 announces more data and m=0 ends the picture; data of exactly two chunks gets m=0 on
        // the second, with no empty third.
        const bool last = at + KittyEncoder::kChunk >= data.size();
        out += "\x1b_G";
        if (at == 0) out += keys;
        out += last ? "m=0;" : "m=1;";
        out += data.substr(at, KittyEncoder::kChunk);
        out += "\x1b\\";
    }
    return out;
}

} // namespace

std::string KittyEncoder::encode(const Canvas& canvas, const Palette& palette) {
    const auto png = PngWriter::encode(canvas, palette);
    if (!png) return {};
    return chunked(base64(std::string(png->begin(), png->end())), "a=T,f=100,q=2,");
}

std::string KittyEncoder::encode(const RgbPicture& picture) {
    if (picture.width < 1 || picture.height < 1) return {};
    std::string raw;
    raw.reserve(picture.pixels.size() * 3);
    for (std::uint32_t v : picture.pixels) {
        // Each pixel is 0xRRGGBB, so 0xAA5500 becomes the bytes AA 55 00; bits above 24 are
        // dropped.
        raw += static_cast<char>(v >> 16);
        raw += static_cast<char>(v >> 8);
        raw += static_cast<char>(v);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  1) != Z_OK)
        return {};
    // compress2() has replaced the upper bound in size with the real length; the unused tail must
    // go before encoding.
    packed.resize(size);
    return chunked(base64(packed), "a=T,f=24,o=z,s=" + std::to_string(picture.width) +
                                       ",v=" + std::to_string(picture.height) + ",q=2,");
}

} // namespace tolv::bgi
