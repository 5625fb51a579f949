#pragma once
// Writing the bytes of a picture or report the commands made.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tolv::cli {

// Writes `bytes` to a temporary file beside `path` and renames it into place, so that
// an old file is replaced only by a whole new one; false with a one-line reason in
// `error` on failure, and nothing is left behind.
bool writeOutputFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                     std::string& error);

} // namespace tolv::cli
