#pragma once
// The pixels of a PNG file as 8-bit RGB, three bytes a pixel, row after row.
#include <png.h>

#include <filesystem>
#include <vector>

namespace tolv::fixtures {

// Fills `width`, `height` and `rgb`; false, with width and height left as they are,
// when the file cannot be read as a PNG picture.
inline bool readPngRgb(const std::filesystem::path& path, int& width, int& height,
                       std::vector<unsigned char>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

} // namespace tolv::fixtures
