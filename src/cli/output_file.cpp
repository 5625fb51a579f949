/*
 * Writes the bytes to a sibling file with ".part" added to the target's name, then renames that
 * sibling over the target.
 */
#include "cli/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace tolv::cli {

bool writeOutputFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    auto temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing here flushes what is still buffered, so a full disk shows in the next check and
        // not after the rename.
        out.close();
        if (!out) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The reason is read first because the remove below overwrites `ec`.
        error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace tolv::cli
