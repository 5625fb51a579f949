#pragma once
// Finding and reading the graphics layer's data files ("egavga.bgi", "alem.chr").
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::bgi {

// The regular file in `dir` whose name equals `name` without regard to ASCII letter
// case; an exact match is preferred. Nothing when there is none or `dir` is unreadable.
std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& dir,
                                                          std::string_view name);

// The whole content of a file of at most `maxBytes`; on failure nothing, and `error`
// says why in one line (English, naming the file).
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes, std::string& error);

} // namespace tolv::bgi
