/*
 * Holds the entries of a folder for the list viewer and reports the focused one to the owner by
 * broadcast. Replacing the entries and gaining the focus both report through itemFocused() as
 * well.
 */
#include "tv/file_list.h"

#include "tv/group.h"

namespace tolv::tv {

FileList::FileList(const Rect& bounds, ScrollBar* vScrollBar) : ListViewer(bounds, vScrollBar) {}

void FileList::setEntries(std::vector<FileEntry> entries) {
    entries_ = std::move(entries);
    setRange(static_cast<int>(entries_.size()));
    focusItem(0);
    itemFocused(0);
}

const FileEntry* FileList::focusedEntry() const {
    int i = focusedItem();
    return i >= 0 && i < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(i)]
                                                           : nullptr;
}

std::string FileList::shownName(const FileEntry& e) {
    return e.directory ? e.name + "/" : e.name;
}

std::string FileList::getText(int item, int maxLength) const {
    if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
    return shownName(entries_[static_cast<size_t>(item)]).substr(0, static_cast<size_t>(maxLength));
}

// The index is ignored: focusedEntry() is asked instead, so the focus must have moved already. The
// pointer sent is null for an empty list and otherwise points into entries_, so it must not be
// kept across setEntries().
void FileList::itemFocused(int) {
    if (owner())
        message(owner(), EventType::Broadcast, cmFileFocused,
                const_cast<FileEntry*>(focusedEntry()));
}

} // namespace tolv::tv

namespace tolv::tv {

// Entering the list puts its focused entry into the name line.
void FileList::focusChanged(bool gained) {
    if (gained) itemFocused(focusedItem());
}

} // namespace tolv::tv
