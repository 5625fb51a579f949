/*
 * Stores screen cells row by row in one vector and renders them as text or as hexadecimal
 * attributes. at and set check the bounds, so drawing past an edge never reaches outside the
 * vector.
 */
#include "tv/cell_buffer.h"

#include <cstdio>

#include "text/cp866.h"

namespace tolv::tv {

CellBuffer::CellBuffer(int width, int height)
    : width_(width), height_(height), cells_(static_cast<size_t>(width * height)) {}

Cell CellBuffer::at(int x, int y) const {
    // Outside the buffer a default cell comes back, so rowText of a row that does not exist still
    // has the full width.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return cells_[static_cast<size_t>(y * width_ + x)];
}

void CellBuffer::set(int x, int y, Cell c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In an 80-column buffer, cell (5, 2) is element 2 * 80 + 5 = 165.
    cells_[static_cast<size_t>(y * width_ + x)] = c;
}

void CellBuffer::fill(Cell c) {
    std::fill(cells_.begin(), cells_.end(), c);
}

std::string CellBuffer::rowText(int y) const {
    std::string s;
    for (int x = 0; x < width_; ++x) s += static_cast<char>(at(x, y).ch);
    return s;
}

std::string CellBuffer::dumpUtf8() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t ch = at(x, y).ch;
            // The zero byte shows as a blank so that a dump stays one line per row.
            text::appendUtf8(out, ch == 0 ? U' ' : text::cp866ToUnicode(ch));
        }
        out += '\n';
    }
    return out;
}

std::string CellBuffer::rowAttrs(int y) const {
    std::string s;
    char hex[4];
    for (int x = 0; x < width_; ++x) {
        std::snprintf(hex, sizeof hex, "%02X", at(x, y).attr);
        // No blank before the first cell: 80 cells give 239 characters.
        if (x) s += ' ';
        s += hex;
    }
    return s;
}

} // namespace tolv::tv
