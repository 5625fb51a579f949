/*
 * Reads a folder in one pass into two lists, the files that match the wildcard and the
 * sub-folders, then sorts each and joins them with ".." in between. The wildcard filters files
 * only, so folders stay reachable under any filter.
 */
#include "tv/directory_listing.h"

#include <algorithm>
#include <sys/stat.h>

#include "text/file_name_text.h"
#include "tv/keys.h"

namespace tolv::tv {

namespace fs = std::filesystem;

namespace {

bool matchFrom(std::string_view p, std::string_view n) {
    while (!p.empty()) {
        char c = p.front();
        if (c == '*') {
            p.remove_prefix(1);
            // Runs up to and including n.size(), so that a star can also stand for nothing: "A*"
            // matches "A". For "*.TXT" and "a.txt" the try at i = 1 succeeds.
            for (size_t i = 0; i <= n.size(); ++i)
                if (matchFrom(p, n.substr(i))) return true;
            return false;
        }
        if (n.empty()) return false;
        if (c != '?' &&
            upperCp866(static_cast<uint8_t>(c)) != upperCp866(static_cast<uint8_t>(n.front())))
            return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

FileEntry entryFor(const fs::path& path, bool directory) {
    FileEntry e;
    e.path = path;
    e.directory = directory;
    e.name = text::fileNameToCp866(path.filename().string());
    struct stat st {};
    // If stat fails, as for a link without a target, the entry is still listed, with size and time
    // 0.
    if (::stat(path.c_str(), &st) == 0) {
        e.size = directory ? 0 : static_cast<std::uintmax_t>(st.st_size);
        e.modified = st.st_mtime;
    }
    return e;
}

} // namespace

bool DirectoryListing::matches(std::string_view wildcard, std::string_view name) {
    if (wildcard == "*.*" || wildcard == "*") return true;
    return matchFrom(wildcard, name);
}

DirectoryListing DirectoryListing::read(const fs::path& dir, std::string_view wildcard,
                                        std::size_t maxEntries) {
    DirectoryListing out;
    std::vector<FileEntry> files, dirs;
    std::error_code ec;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        out.status_ = Status::Unreadable;
        return out;
    }
    std::size_t count = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Counts everything met, also files the wildcard drops, and stops before sorting; which
        // entries are kept then depends on the order the system delivers them in.
        if (++count > maxEntries) {
            out.status_ = Status::TooMany;
            break;
        }
        // Kept apart from `ec`, so that an entry whose type cannot be read counts as a file and
        // does not end the pass.
        std::error_code typeEc;
        bool isDir = it->is_directory(typeEc);
        FileEntry e = entryFor(it->path(), isDir);
        if (isDir)
            dirs.push_back(std::move(e));
        else if (matches(wildcard, e.name))
            files.push_back(std::move(e));
    }
    // Compares bytes, so "B" stands before "a".
    auto byName = [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; };
    std::sort(files.begin(), files.end(), byName);
    std::sort(dirs.begin(), dirs.end(), byName);
    out.entries_ = std::move(files);
    fs::path parent = dir.parent_path();
    // The root has no relative part and gets no ".."; "/home" gets one that leads to "/".
    if (dir.has_relative_path() && parent != dir) {
        FileEntry up = entryFor(parent, true);
        up.name = "..";
        out.entries_.push_back(std::move(up));
    }
    for (auto& d : dirs) out.entries_.push_back(std::move(d));
    return out;
}

} // namespace tolv::tv
