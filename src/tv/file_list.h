#pragma once
// The list of the file dialog: files, then ".." and the folders (shown with a
// trailing "/"). Moving the focus tells the owner (cmFileFocused with the entry).
#include <vector>

#include "tv/directory_listing.h"
#include "tv/list_viewer.h"

namespace tolv::tv {

class FileList : public ListViewer {
public:
    FileList(const Rect& bounds, ScrollBar* vScrollBar);

    void setEntries(std::vector<FileEntry> entries);
    const std::vector<FileEntry>& entries() const { return entries_; }
    const FileEntry* focusedEntry() const;
    // The text an entry puts into the name line.
    static std::string shownName(const FileEntry& e);

    std::string getText(int item, int maxLength) const override;
    void itemFocused(int item) override;
    void focusChanged(bool gained) override;

private:
    std::vector<FileEntry> entries_;
};

} // namespace tolv::tv
