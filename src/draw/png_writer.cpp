/*
 * Encodes a canvas in memory through libpng and, in write, hands the finished bytes to the atomic
 * file writer. libpng calls back into the functions below, which reach one shared Sink: output is
 * appended to its bytes, and an error leaves its message there before jumping back into encode.
 * Header, palette and metadata must all be set before png_write_info, and the rows follow from top
 * to bottom.
 */
#include "draw/png_writer.h"

#include <png.h>

#include <algorithm>
#include <string_view>

#include "os/output_file.h"
#include "text/utf8_text.h"

namespace tolv::draw {

namespace {

struct Sink {
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// The Sink arrives here as the I/O pointer given to png_set_write_fn, but in onError as the error
// pointer given at creation; both are the same object.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make libpng fall back to its default, which
// treats the I/O pointer as a stdio FILE.
void flushNothing(png_structp) {}

// libpng requires that an error handler never returns, so the message is kept and control jumps to
// the setjmp in encode.
void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    sink->error = message;
    png_longjmp(png, 1);
}

// Without this handler libpng would print its warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

} // namespace

os::Result<std::vector<std::uint8_t>> PngWriter::encode(const Canvas& canvas,
                                                        const Palette& palette,
                                                        const PngMetadata& metadata,
                                                        const PngEncoding& encoding) {
    const auto& pixels = canvas.pixels();
    // A single colour above 15 doesn't fit half a byte and switches the whole picture to 8 bits.
    const bool fourBits =
        encoding.bitDepth == 4 &&
        std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t c) { return c < 16; });
    Sink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (png == nullptr) return os::failure("PNG encoder could not start");
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 when first called; a later libpng error comes back here with a nonzero
    // value, and the write structures are freed on this path.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return os::failure("PNG encoding failed: " + sink.error);
    }
    png_set_write_fn(png, &sink, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), fourBits ? 4 : 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[Palette::kColours];
    for (int i = 0; i < Palette::kColours; ++i)
        colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, info, colours, Palette::kColours);
    // Pixels per unit are the inverse of the pixel's size: swapped, the ratio is kept.
    if (metadata.pixelWidth > 0 && metadata.pixelHeight > 0)
        png_set_pHYs(png, info, metadata.pixelHeight, metadata.pixelWidth, PNG_RESOLUTION_UNKNOWN);
    // International text is UTF-8 by definition: other bytes are replaced.
    std::vector<std::string> printable;
    for (const auto& entry : metadata.texts) printable.push_back(text::printableUtf8(entry.second));
    std::vector<png_text> texts;
    // The entries point into the strings of printable, so that vector has to be complete first:
    // growing it could move the strings.
    for (std::size_t i = 0; i < printable.size(); ++i) {
        png_text t{};
        t.compression = PNG_ITXT_COMPRESSION_NONE;
        t.key = const_cast<char*>(metadata.texts[i].first.c_str());
        t.text = printable[i].data();
        // For iTXt chunks libpng takes the length from itxt_length; the zeroed text_length is not
        // used.
        t.itxt_length = printable[i].size();
        texts.push_back(t);
    }
    if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    png_set_compression_level(png, encoding.compressionLevel);
    static constexpr int kFilters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                                       PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    // Numbers outside 0 to 5 take the nearest end, so 9 means adaptive.
    png_set_filter(png, 0, kFilters[std::clamp(encoding.filter, 0, 5)]);
    png_write_info(png, info);
    const auto width = static_cast<std::size_t>(canvas.width());
    // Rounded up for odd widths: 5 pixels need 3 bytes, the last low half staying 0. Colours 2 and
    // 15 pack to 0x2F.
    std::vector<std::uint8_t> row(fourBits ? (width + 1) / 2 : width);
    for (int y = 0; y < canvas.height(); ++y) {
        const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * width;
        if (fourBits) {
            // Two pixels a byte, the left one in the high half.
            for (std::size_t x = 0; x < width; x += 2)
                row[x / 2] = static_cast<std::uint8_t>((source[x] << 4) |
                                                       (x + 1 < width ? source[x + 1] : 0));
        } else {
            std::copy(source, source + width, row.begin());
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(sink.bytes);
}

os::Result<> PngWriter::write(const std::filesystem::path& path, const Canvas& canvas,
                              const Palette& palette, const PngMetadata& metadata) {
    // Encoding is finished before the path is touched, so a failed encoding leaves an existing
    // file as it was.
    auto bytes = encode(canvas, palette, metadata);
    if (!bytes) return bytes.failure();
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto written = os::writeFileAtomically(path.string(), view); !written)
        return os::failure("cannot write " + path.string() + ": " + written.error().reason);
    return os::done();
}

} // namespace tolv::draw
