/*
 * Turns the bytes of a driver file into a checked DriverFile holding mode, size and palette.
 * find() locates the file, load() reads it and parse() validates it; each returns nothing on
 * failure and leaves the reason in error. Only one screen layout is accepted, so a DriverFile from
 * parse() has known dimensions.
 */
#include "bgi/driver_file.h"

#include <algorithm>

#include "bgi/data_files.h"
#include "bgi/file_format.h"

namespace tolv::bgi {

// The order of the checks decides which reason is reported. The signature comes first, so a
// foreign file is not described as a driver of the wrong length.
std::optional<DriverFile> DriverFile::parse(std::span<const std::uint8_t> bytes,
                                            std::string& error) {
    using namespace format;
    // The length test must come first, because std::equal reads as many bytes as the signature
    // has.
    if (bytes.size() < kDriverMagic.size() ||
        !std::equal(kDriverMagic.begin(), kDriverMagic.end(), bytes.begin())) {
        error = "not a driver file (wrong signature)";
        return std::nullopt;
    }
    // From here on the length is exact, which keeps the reads at fixed offsets below inside the
    // data.
    if (bytes.size() != kDriverFileSize) {
        error = "driver file has " + std::to_string(bytes.size()) + " bytes instead of " +
                std::to_string(kDriverFileSize);
        return std::nullopt;
    }
    // The last four bytes hold the checksum of everything before them. Checking it before the
    // fields means a damaged version number is reported as damage.
    if (crc32(bytes.first(kDriverFileSize - 4)) != readU32(bytes, kDriverFileSize - 4)) {
        error = "driver file is damaged (checksum mismatch)";
        return std::nullopt;
    }
    if (readU16(bytes, 8) != kVersion) {
        error = "driver file version " + std::to_string(readU16(bytes, 8)) + " is not supported";
        return std::nullopt;
    }
    DriverFile driver;
    driver.mode_ = readU16(bytes, 10);
    driver.width_ = readU16(bytes, 12);
    driver.height_ = readU16(bytes, 14);
    const int colours = readU16(bytes, 16);
    if (driver.mode_ != kMode640x350 || driver.width_ != 640 || driver.height_ != 350 ||
        colours != Palette::kColours) {
        error = "driver file describes mode " + std::to_string(driver.mode_) + " (" +
                std::to_string(driver.width_) + " x " + std::to_string(driver.height_) + ", " +
                std::to_string(colours) + " colours); only mode 1, 640 x 350, 16 colours is drawn";
        return std::nullopt;
    }
    std::array<Rgb, Palette::kColours> colourTable{};
    for (int i = 0; i < Palette::kColours; ++i) {
        // Three bytes a colour, in the order red, green, blue: colour 5 starts 15 bytes into the
        // table.
        const std::size_t at = kDriverPaletteOffset + 3 * static_cast<std::size_t>(i);
        colourTable[i] = {bytes[at], bytes[at + 1], bytes[at + 2]};
    }
    driver.palette_ = Palette(colourTable);
    return driver;
}

std::optional<DriverFile> DriverFile::load(const std::filesystem::path& path, std::string& error) {
    auto bytes = readWholeFile(path, 4096, error);
    if (!bytes) return std::nullopt;
    auto driver = parse(*bytes, error);
    // Parse errors do not know the file, so the path is put in front here.
    if (!driver) error = path.string() + ": " + error;
    return driver;
}

std::optional<DriverFile> DriverFile::find(const std::filesystem::path& dir, std::string& error) {
    auto path = findFileIgnoringCase(dir, kFileName);
    // The current directory is searched only when dir has no such file; a file in dir that fails
    // to load is not replaced by another.
    if (!path) path = findFileIgnoringCase(".", kFileName);
    if (!path) {
        error = std::string("driver file ") + kFileName + " not found in " + dir.string() +
                " nor in the current directory";
        return std::nullopt;
    }
    return load(*path, error);
}

} // namespace tolv::bgi
