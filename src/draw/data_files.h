#pragma once
// Finding and reading the graphics layer's data files ("egavga.bgi", "alem.chr").
//
// The files lie beside the executable (a build folder, a user's own copy) or, for an
// installed program, in PREFIX/share/tolv, found from the executable's own folder
// PREFIX/bin, so an installed tree may be moved as a whole:
//
//     auto folders = dataFileFolders(*executableFolder(ec));
//     auto driver = findDataFile(folders, "egavga.bgi");   // or why: names the folders
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/result.h"

namespace tolv::draw {

// The regular file in `dir` whose name equals `name` without regard to ASCII letter
// case; an exact match is preferred. Nothing when there is none or `dir` is unreadable.
std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& dir,
                                                          std::string_view name);

// The folder of the running executable, every symbolic link resolved; nothing (and
// the reason in `ec`) when the system does not say.
std::optional<std::filesystem::path> executableFolder(std::error_code& ec);

// Where the data files are looked for, in this order: `exeDir` itself, then the
// share/tolv folder of the tree `exeDir` is the bin/ folder of.
std::vector<std::filesystem::path> dataFileFolders(const std::filesystem::path& exeDir);

// `name` (letter case ignored) in the first of `folders` that holds it; else a failure
// that names the file and every folder tried.
os::Result<std::filesystem::path> findDataFile(const std::vector<std::filesystem::path>& folders,
                                               std::string_view name);

// The whole content of a file of at most `maxBytes`, or why it cannot be read, in one
// line (English, naming the file).
os::Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                    std::size_t maxBytes);

} // namespace tolv::draw
