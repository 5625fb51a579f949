#pragma once
// What the file dialog lists: the files of a folder that match a wildcard, then ".."
// and the sub-folders, each part sorted by name. Names are shown in code page 866; the
// real (UTF-8) path of every entry is kept, so a name that code page 866 cannot show
// still opens the right file.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::tv {

struct FileEntry {
    std::string name; // code page 866, as shown
    std::filesystem::path path;
    bool directory = false;
    std::uintmax_t size = 0;
    std::time_t modified = 0;
};

class DirectoryListing {
public:
    enum class Status { Ok, TooMany, Unreadable };

    // Lists `dir`; at most `maxEntries` entries are kept (Status::TooMany beyond).
    static DirectoryListing read(const std::filesystem::path& dir, std::string_view wildcard,
                                 std::size_t maxEntries = 1000);

    // DOS-style wildcard match of a code page 866 name: * and ?, letters without
    // regard to case; "*.*" matches every name, also one without a dot.
    static bool matches(std::string_view wildcard, std::string_view name);

    Status status() const { return status_; }
    const std::vector<FileEntry>& entries() const { return entries_; }

private:
    Status status_ = Status::Ok;
    std::vector<FileEntry> entries_;
};

} // namespace tolv::tv
