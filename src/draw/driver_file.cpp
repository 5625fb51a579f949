/*
 * Turns the driver file into a checked display description. find picks a path, load reads it and
 * parse validates the bytes, so each step either passes its result on or returns a failure with
 * the reason. A DriverFile is filled in only after signature, size, checksum and version have
 * passed, in that order.
 */
#include "draw/driver_file.h"

#include <algorithm>

#include "draw/data_files.h"
#include "draw/file_format.h"

namespace tolv::draw {

os::Result<DriverFile> DriverFile::parse(std::span<const std::uint8_t> bytes) {
    using namespace format;
    // The length is tested first because std::equal reads as many bytes as the signature has.
    if (bytes.size() < kDriverMagic.size() ||
        !std::equal(kDriverMagic.begin(), kDriverMagic.end(), bytes.begin())) {
        return os::failure("not a driver file (wrong signature)");
    }
    // readU16 and readU32 do no bounds checks; this exact size is what keeps every fixed offset
    // below within the data.
    if (bytes.size() != kDriverFileSize) {
        return os::failure("driver file has " + std::to_string(bytes.size()) +
                           " bytes instead of " + std::to_string(kDriverFileSize));
    }
    if (crc32(bytes.first(kDriverFileSize - 4)) != readU32(bytes, kDriverFileSize - 4)) {
        return os::failure("driver file is damaged (checksum mismatch)");
    }
    if (readU16(bytes, 8) != kVersion) {
        return os::failure("driver file version " + std::to_string(readU16(bytes, 8)) +
                           " is not supported");
    }
    DriverFile driver;
    driver.mode_ = readU16(bytes, 10);
    driver.width_ = readU16(bytes, 12);
    driver.height_ = readU16(bytes, 14);
    const int colours = readU16(bytes, 16);
    if (driver.mode_ != kMode640x350 || driver.width_ != 640 || driver.height_ != 350 ||
        colours != Palette::kColours) {
        return os::failure("driver file describes mode " + std::to_string(driver.mode_) + " (" +
                           std::to_string(driver.width_) + " x " + std::to_string(driver.height_) +
                           ", " + std::to_string(colours) +
                           " colours); only mode 1, 640 x 350, 16 colours is drawn");
    }
    std::array<Rgb, Palette::kColours> colourTable{};
    for (int i = 0; i < Palette::kColours; ++i) {
        // Entry i starts at 18 + 3 * i, so colour 15 takes bytes 63..65, just before the reserved
        // pair at 66.
        const std::size_t at = kDriverPaletteOffset + 3 * static_cast<std::size_t>(i);
        colourTable[i] = {bytes[at], bytes[at + 1], bytes[at + 2]};
    }
    driver.palette_ = Palette(colourTable);
    return driver;
}

os::Result<DriverFile> DriverFile::load(const std::filesystem::path& path) {
    // The limit is well above the 72 bytes expected, so a file of slightly wrong size still
    // reaches parse and gets its exact size reported.
    auto bytes = readWholeFile(path, 4096);
    if (!bytes) return bytes.failure();
    auto driver = parse(*bytes);
    // parse sees only bytes, so the path is added here; failures from readWholeFile already name
    // it.
    if (!driver) return os::failure(path.string() + ": " + driver.why());
    return driver;
}

os::Result<DriverFile> DriverFile::find(const std::filesystem::path& dir) {
    auto path = findFileIgnoringCase(dir, kFileName);
    // The current directory is tried only when no file was found. A damaged file in dir is
    // reported by load, not replaced by another copy.
    if (!path) path = findFileIgnoringCase(".", kFileName);
    if (!path) {
        return os::failure(std::string("driver file ") + kFileName + " not found in " +
                           dir.string() + " nor in the current directory");
    }
    return load(*path);
}

} // namespace tolv::draw
