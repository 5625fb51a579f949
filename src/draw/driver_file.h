#pragma once
// The display description read from the driver file "egavga.bgi" (format in
// draw/file_format.h): graphics mode, picture size and the 16-colour palette.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "draw/palette.h"
#include "os/result.h"

namespace tolv::draw {

class DriverFile {
public:
    static constexpr const char* kFileName = "egavga.bgi";
    // The only mode this layer draws in: 640 x 350 pixels, 16 colours.
    static constexpr int kMode640x350 = 1;

    // Checks every field and the checksum; a file that fails any check gives a
    // failure with a one-line reason.
    static os::Result<DriverFile> parse(std::span<const std::uint8_t> bytes);
    static os::Result<DriverFile> load(const std::filesystem::path& path);

    // Looks for the driver file in `dir` first and then in the current directory,
    // without regard to letter case, and loads the first one found (or says why none
    // could be loaded).
    static os::Result<DriverFile> find(const std::filesystem::path& dir);

    int mode() const { return mode_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const Palette& palette() const { return palette_; }

private:
    int mode_ = kMode640x350;
    int width_ = 640;
    int height_ = 350;
    Palette palette_ = Palette::ega();
};

} // namespace tolv::draw
