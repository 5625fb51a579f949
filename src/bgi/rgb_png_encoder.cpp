/*
 * Encodes an RGB image of 8 bits per channel as PNG bytes in memory with libpng. The picture's
 * size is checked first, then libpng runs with callbacks that append its output to a local Sink
 * and keep its error message there. Failures come back as an empty optional with the reason in the
 * caller's error string, which is left untouched on success.
 */
#include "bgi/rgb_png_encoder.h"

#include <png.h>
#include <zlib.h>

namespace tolv::bgi {

namespace {

// The unnamed namespace keeps this type and the callbacks apart from those of the same names in
// the indexed-colour writer.
struct Sink {
    std::vector<std::uint8_t> bytes;
    std::string error;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + length);
}

void flushNothing(png_structp) {}

// Must not return to libpng: the jump ends the failed call and resumes at the setjmp in
// encodeRgbPng.
void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    sink->error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

} // namespace

std::optional<std::vector<std::uint8_t>>
encodeRgbPng(const RgbImage& image, const std::vector<PngText>& texts, std::string& error) {
    // The rows are later read straight from image.rgb by offset, so its length must match exactly;
    // a 2 x 2 picture needs 12 bytes.
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        error = "PNG encoding failed: the picture has no pixels or the wrong number of them";
        return std::nullopt;
    }
    Sink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (png == nullptr) {
        error = "PNG encoder could not start";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    // Reached a second time, with a nonzero result, when a later libpng call fails; the message is
    // in the sink by then.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "PNG encoding failed: " + sink.error;
        return std::nullopt;
    }
    png_set_write_fn(png, &sink, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // UTF-8 texts need international text chunks; they are written uncompressed.
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        chunks[i].compression = PNG_ITXT_COMPRESSION_NONE;
        // The pointers refer to the caller's strings, which stay in place for the whole call.
        chunks[i].key = const_cast<char*>(texts[i].first.c_str());
        chunks[i].text = const_cast<char*>(texts[i].second.c_str());
        chunks[i].itxt_length = texts[i].second.size();
        chunks[i].lang = nullptr;
        chunks[i].lang_key = nullptr;
    }
    if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
    // Large areas of one colour with thin anti-aliased lines: run-length matching on
    // the differences to the left pixel is many times faster than the default and
    // compresses these pictures nearly as well.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    // Sub subtracts the byte three places back, the same channel of the left pixel, so a flat area
    // becomes a run of zeros that Z_RLE can match. These settings have to come before the first
    // row is written.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(sink.bytes);
}

} // namespace tolv::bgi
