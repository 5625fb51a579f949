#pragma once
// The two lines at the bottom of the file dialog: the folder with the wildcard, and
// the focused entry's name, size (or "Каталог" for a folder), date and time.
#include <string>

#include "tv/directory_listing.h"
#include "tv/view.h"

namespace tolv::tv {

class FileInfoPane : public View {
public:
    explicit FileInfoPane(const Rect& bounds);

    void setFolder(std::string folderAndWildcard) { folder_ = std::move(folderAndWildcard); }
    void setEntry(const FileEntry* entry) {
        has_ = entry != nullptr;
        entry_ = has_ ? *entry : FileEntry{};
    }

    // The second line for an entry, e.g. "DATA.DAT      1234  Янв 5, 2024  14:03".
    static std::string describe(const FileEntry& entry, int width);

    void draw(TextCanvas& canvas) override;

private:
    std::string folder_;
    FileEntry entry_;
    bool has_ = false;
};

} // namespace tolv::tv
