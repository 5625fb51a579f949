/*
 * Paints the folder text and the focused entry's details on two rows, keeping one blank column at
 * each side.
 */
#include "tv/file_info_pane.h"

#include <cstdio>

#include "tv/texts.h"

namespace tolv::tv {

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {}

std::string FileInfoPane::describe(const FileEntry& e, int width) {
    std::string size = e.directory ? std::string(texts::kDirectory()) : std::to_string(e.size);
    std::tm tm{};
    localtime_r(&e.modified, &tm);
    char when[40];
    std::snprintf(when, sizeof when, " %2d, %4d  %2d:%02d", tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min);
    std::string date = std::string(texts::kMonths()[static_cast<size_t>(tm.tm_mon % 12)]) + when;
    // Name on the left, size and date on the right.
    std::string right = size + "  " + date;
    // The 1 is the blank between the two parts: width 40 with a 25-byte right part leaves room 14,
    // so names are cut or padded to 14.
    int room = width - static_cast<int>(right.size()) - 1;
    std::string name = e.name;
    // Keeps the lengths below from going negative; the result is then longer than width.
    if (room < 1) room = 1;
    if (static_cast<int>(name.size()) > room) name.resize(static_cast<size_t>(room));
    name.append(static_cast<size_t>(room - static_cast<int>(name.size())), ' ');
    return name + " " + right;
}

void FileInfoPane::draw(TextCanvas& c) {
    const uint8_t a = attr(ColorRole::InfoPane);
    c.fill(extent(), ' ', a);
    std::string folder = folder_;
    // An overlong text loses its beginning, so the wildcard at its end stays visible.
    if (static_cast<int>(folder.size()) > width() - 2)
        folder = folder.substr(folder.size() - static_cast<size_t>(width() - 2));
    c.text(1, 0, folder, a);
    // Without an entry the second row stays blank from the fill.
    if (has_) c.text(1, 1, describe(entry_, width() - 2), a);
}

} // namespace tolv::tv
