/*
 * Locates the data files from the running program's own folder and reads them into memory with a
 * size limit. executableFolder gives the start, dataFileFolders turns it into an ordered list, and
 * findDataFile tries each folder through findFileIgnoringCase. The first match wins, so a copy
 * beside the executable hides an installed one.
 */
#include "draw/data_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace tolv::draw {

namespace {

// Folds only A-Z, whatever the locale; other bytes, such as those of accented letters, must match
// exactly.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> executableFolder(std::error_code& ec) {
    // The Linux kernel keeps this link pointing at the running program's file, so neither argv[0]
    // nor the current directory matters.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path();
}

std::vector<std::filesystem::path> dataFileFolders(const std::filesystem::path& exeDir) {
    // The build names the installed data folder relative to the installed bin/ folder.
#ifdef TOLV_DATA_FROM_BIN
    const std::filesystem::path installed = TOLV_DATA_FROM_BIN;
#else
    const std::filesystem::path installed = "../share/tolv";
#endif
    // Normalising works on the text alone, so the folder need not exist: /opt/t/bin with
    // ../share/tolv gives /opt/t/share/tolv.
    return {exeDir, (exeDir / installed).lexically_normal()};
}

os::Result<std::filesystem::path> findDataFile(const std::vector<std::filesystem::path>& folders,
                                               std::string_view name) {
    std::string tried;
    for (const auto& dir : folders) {
        if (auto found = findFileIgnoringCase(dir, name)) return *found;
        tried += (tried.empty() ? "" : ", ") + dir.string();
    }
    return os::failure(std::string(name) + " is not in " + (tried.empty() ? "any folder" : tried));
}

std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& dir,
                                                          std::string_view name) {
    std::error_code ec;
    const auto exact = dir / std::string(name);
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    // An empty path stands for the current directory, which the iterator would not accept as "".
    // If the folder can't be opened, ec ends the loop before its first step. Directory order is
    // unspecified, so among names differing only in case either may be returned.
    std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (equalIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(ec))
            return it->path();
    }
    return std::nullopt;
}

os::Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                    std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return os::failure("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read is usually short and sets the fail state, yet gcount still tells how many
        // bytes arrived. Checking the limit after each block keeps memory within maxBytes plus one
        // buffer.
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > maxBytes) {
            return os::failure(path.string() + " is larger than " + std::to_string(maxBytes) +
                               " bytes");
        }
    }
    // Reaching the end sets the eof and fail bits too, so only bad() tells a read error from a
    // normal end.
    if (in.bad()) {
        return os::failure("cannot read " + path.string());
    }
    return bytes;
}

} // namespace tolv::draw
