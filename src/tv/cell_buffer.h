#pragma once
// The logical text screen: a grid of cells, each a code page 866 character and an
// EGA attribute (foreground in the low nibble, background in the high nibble).
#include <cstdint>
#include <string>
#include <vector>

#include "tv/rect.h"

namespace tolv::tv {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr int kScreenWidth = 80;
inline constexpr int kScreenHeight = 25;

class CellBuffer {
public:
    explicit CellBuffer(int width = kScreenWidth, int height = kScreenHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect extent() const { return {0, 0, width_, height_}; }

    // Cells outside the grid read as a blank and ignore writes.
    Cell at(int x, int y) const;
    void set(int x, int y, Cell c);
    void fill(Cell c);

    // One row as code page 866 bytes, and the whole grid as UTF-8 lines (for
    // failure messages and snapshots).
    std::string rowText(int y) const;
    std::string dumpUtf8() const;
    // Attributes of one row as two hex digits per cell, separated by blanks.
    std::string rowAttrs(int y) const;

    friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

private:
    int width_;
    int height_;
    std::vector<Cell> cells_;
};

} // namespace tolv::tv
