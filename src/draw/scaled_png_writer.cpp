#include "draw/scaled_png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include "text/utf8_text.h"

namespace tolv::draw {

namespace {

// One band of rows, drawn, filtered and compressed on its own: a raw deflate stream
// that ends on a byte boundary (the last band's ends the whole stream), and the
// Adler-32 sum of its filtered bytes.
struct Band {
    int top = 0;
    int rows = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    uLong adler = 0;
    std::size_t filteredBytes = 0;
    std::string error;
};

// Each row starts with its filter byte; filter 1 (difference to the pixel on the
// left) turns the long runs of one colour into runs of zeros, which the run-length
// strategy of deflate packs fast and small.
void filterRow(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    *out++ = 1;
    std::uint32_t left = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = pixels[x];
        out[0] = static_cast<std::uint8_t>((v >> 16) - (left >> 16));
        out[1] = static_cast<std::uint8_t>((v >> 8) - (left >> 8));
        out[2] = static_cast<std::uint8_t>(v - left);
        out += 3;
        left = v;
    }
}

void makeBand(const Drawing& drawing, const Palette& palette, int scale, int width, Band& band) {
    // Every pixel is drawn over, so the buffer needs no clearing first.
    const std::size_t count = static_cast<std::size_t>(width) * band.rows;
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
    if (auto drawn =
            renderImageRows(drawing, palette, scale, band.top, band.rows, pixels.get(), width * 4);
        !drawn) {
        band.error = drawn.why();
        return;
    }
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) {
        band.error = "PNG encoding failed: deflate could not start";
        return;
    }
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> row(rowBytes);
    band.adler = adler32(0, nullptr, 0);
    band.filteredBytes = rowBytes * band.rows;
    band.deflated.resize(rowBytes * 2 + 64);
    std::size_t used = 0;
    bool done = true;
    // Row by row, so that the filtered picture is never held whole.
    for (int y = 0; y < band.rows && done; ++y) {
        filterRow(pixels.get() + static_cast<std::size_t>(y) * width, width, row.data());
        band.adler = adler32(band.adler, row.data(), static_cast<uInt>(rowBytes));
        const bool lastRow = y + 1 == band.rows;
        const int flush = !lastRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(rowBytes);
        int status = Z_OK;
        do {
            if (band.deflated.size() - used < rowBytes + 64)
                band.deflated.resize(band.deflated.size() * 2);
            z.next_out = band.deflated.data() + used;
            z.avail_out = static_cast<uInt>(band.deflated.size() - used);
            status = deflate(&z, flush);
            used = band.deflated.size() - z.avail_out;
        } while (status == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
        done = flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK || status == Z_BUF_ERROR;
    }
    band.deflated.resize(used);
    deflateEnd(&z);
    if (!done) band.error = "PNG encoding failed: deflate stopped early";
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[5], const std::uint8_t* data,
              std::size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + typeAt, static_cast<uInt>(size + 4));
    putU32(out, static_cast<std::uint32_t>(crc));
}

bool validKeyword(const std::string& key) {
    if (key.empty() || key.size() > 79) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == ' ';
    });
}

} // namespace

os::Result<std::vector<std::uint8_t>> encodeScaledPng(const Drawing& drawing,
                                                      const Palette& palette, int scale,
                                                      const std::vector<PngText>& texts) {
    if (scale < 1 || scale > 16)
        return os::failure("picture scale " + std::to_string(scale) + " is not 1 to 16");
    for (const auto& [key, text] : texts)
        if (!validKeyword(key))
            return os::failure("PNG text keyword \"" + key +
                               "\" is not 1 to 79 Latin letters, digits or blanks");
    const ImageSize size = scaledImageSize(drawing, scale);
    if (size.width < 1 || size.height < 1) return os::failure("the picture has no pixels");

    // Bands of at least 64 rows, one a thread.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int bandCount = std::clamp(size.height / 64, 1, threads);
    const int bandRows = (size.height + bandCount - 1) / bandCount;
    std::vector<Band> bands;
    for (int top = 0; top < size.height; top += bandRows)
        bands.push_back({top, std::min(bandRows, size.height - top), false, {}, 0, 0, {}});
    bands.back().last = true;
    {
        // Threads are started as far as the process may have them (a limit on
        // processes makes the later ones fail); the bands of those missing are made
        // here, after the first.
        std::vector<std::jthread> workers;
        std::size_t started = 1;
        try {
            for (; started < bands.size(); ++started)
                workers.emplace_back([&, started] {
                    makeBand(drawing, palette, scale, size.width, bands[started]);
                });
        } catch (const std::system_error&) {
        }
        makeBand(drawing, palette, scale, size.width, bands[0]);
        for (std::size_t i = started; i < bands.size(); ++i)
            makeBand(drawing, palette, scale, size.width, bands[i]);
    }
    for (const Band& band : bands)
        if (!band.error.empty()) return os::failure(band.error);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(size.width));
    putU32(header, static_cast<std::uint32_t>(size.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filters, no interlace
    putChunk(png, "IHDR", header.data(), header.size());
    for (const auto& [key, text] : texts) {
        // International text: keyword, no compression, no language, no translation.
        std::vector<std::uint8_t> chunk(key.begin(), key.end());
        chunk.insert(chunk.end(), {0, 0, 0, 0, 0});
        // International text is UTF-8 by definition: other bytes are replaced.
        const std::string printable = text::printableUtf8(text);
        chunk.insert(chunk.end(), printable.begin(), printable.end());
        putChunk(png, "iTXt", chunk.data(), chunk.size());
    }
    std::vector<std::uint8_t> data = {0x78, 0x01}; // deflate, 32 KiB window, fastest
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        data.insert(data.end(), band.deflated.begin(), band.deflated.end());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filteredBytes));
    }
    putU32(data, static_cast<std::uint32_t>(adler));
    putChunk(png, "IDAT", data.data(), data.size());
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace tolv::draw
