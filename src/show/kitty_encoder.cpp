/*
 * Packs a picture for the kitty graphics protocol: compressed bytes are turned into base64 and cut
 * into escape sequences that the terminal joins again. A palette canvas goes as a PNG, an RGB
 * picture as raw pixels in a zlib stream. Either way a failed compression yields an empty string
 * instead of a partial sequence.
 */
#include "show/kitty_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "draw/png_writer.h"

namespace tolv::show {

// Three bytes become four digits, and a short last group is filled up with "=": the single byte
// "a" gives "YQ==".
std::string KittyEncoder::base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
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

namespace {

// The bytes as one zlib stream, at deflate's fastest with run lengths only (most of a
// graph is long runs of one colour). Large pictures are packed in bands on several
// threads, each band ending on a byte boundary, and joined with one checksum. Empty
// when deflate fails.
std::string zlibPacked(const std::string& raw) {
    constexpr std::size_t kBandBytes = 1 << 20;
    // hardware_concurrency() may return 0, which the clamp turns into 1.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    // One band for each started MiB, up to the thread count: 1920 x 1080 pixels are 6220800 bytes,
    // so 6 bands of 1036800 where at least 6 threads are available.
    const std::size_t bands =
        std::clamp<std::size_t>((raw.size() + kBandBytes - 1) / kBandBytes, 1, threads);
    const std::size_t bandSize = (raw.size() + bands - 1) / bands;
    std::vector<std::string> packed(bands);
    std::vector<uLong> sums(bands, 0);
    std::vector<bool> failed(bands, false);
    auto pack = [&](std::size_t i) {
        const std::size_t from = std::min(raw.size(), i * bandSize);
        const std::size_t size = std::min(bandSize, raw.size() - from);
        z_stream z{};
        // The negative window size asks for raw deflate, without header or checksum; those are
        // written once for the joined stream below.
        if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) {
            failed[i] = true;
            return;
        }
        // The spare bytes leave room for the marker a sync flush adds.
        packed[i].resize(deflateBound(&z, static_cast<uLong>(size)) + 16);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data() + from));
        z.avail_in = static_cast<uInt>(size);
        z.next_out = reinterpret_cast<Bytef*>(packed[i].data());
        z.avail_out = static_cast<uInt>(packed[i].size());
        const bool last = i + 1 == bands;
        // Only the last band may finish the stream, since a decoder stops at the final block. The
        // others flush to a byte boundary, so their bytes can simply be put one after another.
        const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        failed[i] = last ? status != Z_STREAM_END : status != Z_OK || z.avail_in != 0;
        packed[i].resize(z.total_out);
        deflateEnd(&z);
        sums[i] = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.data() + from),
                          static_cast<uInt>(size));
    };
    {
        // Leaving this scope joins the workers, and the joining below relies on that. Band 0 is
        // packed on the calling thread.
        std::vector<std::jthread> workers;
        for (std::size_t i = 1; i < bands; ++i) workers.emplace_back(pack, i);
        pack(0);
    }
    std::string out = "\x78\x01"; // deflate, 32 KiB window, fastest
    uLong sum = adler32(0, nullptr, 0);
    for (std::size_t i = 0; i < bands; ++i) {
        if (failed[i]) return {};
        out += packed[i];
        const std::size_t from = std::min(raw.size(), i * bandSize);
        // Combining needs the length of the band being added, so the size is worked out just as in
        // `pack`, and the bands must come in order.
        sum = adler32_combine(sum, sums[i],
                              static_cast<z_off_t>(std::min(bandSize, raw.size() - from)));
    }
    // The zlib format ends with the checksum, highest byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(sum >> shift);
    return out;
}

// The picture's data in chunks; `keys` go with the first one.
std::string chunked(const std::string& data, const std::string& keys) {
    std::string out;
    // The test for 0 makes empty data still produce one closing chunk.
    for (std::size_t at = 0; at < data.size() || at == 0; at += KittyEncoder::kChunk) {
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

std::string KittyEncoder::encode(const draw::Canvas& canvas, const draw::Palette& palette) {
    const auto png = draw::PngWriter::encode(canvas, palette);
    if (!png) return {};
    // A PNG carries its own size, so no width or height keys are sent. q=2 keeps the terminal from
    // answering, as its replies would arrive among the typed keys.
    return chunked(base64(std::string(png->begin(), png->end())), "a=T,f=100,q=2,");
}

std::string KittyEncoder::encode(const draw::RgbPicture& picture) {
    if (picture.width < 1 || picture.height < 1) return {};
    // Three bytes a pixel in the order red, green, blue; the top byte of each 32-bit value is
    // dropped, so 0x00AA5500 becomes AA 55 00.
    std::string raw(picture.pixels.size() * 3, '\0');
    char* at = raw.data();
    for (std::uint32_t v : picture.pixels) {
        *at++ = static_cast<char>(v >> 16);
        *at++ = static_cast<char>(v >> 8);
        *at++ = static_cast<char>(v);
    }
    const std::string packed = zlibPacked(raw);
    if (packed.empty()) return {};
    return chunked(base64(packed), "a=T,f=24,o=z,s=" + std::to_string(picture.width) +
                                       ",v=" + std::to_string(picture.height) + ",q=2,");
}

} // namespace tolv::show
