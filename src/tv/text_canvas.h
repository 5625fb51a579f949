#pragma once
// Where a view draws: a window onto the screen buffer with the view's origin and a
// clipping rectangle (both in screen cells). Every write outside the clip is dropped,
// so a view never paints over its owner's frame or its neighbours.
#include <cstdint>
#include <string_view>

#include "tv/cell_buffer.h"
#include "tv/rect.h"

namespace tolv::tv {

class TextCanvas {
public:
    TextCanvas(CellBuffer& buffer, Point origin, Rect clip);

    // The part of this canvas covering `local` (in this canvas's coordinates), with its
    // origin at local.a.
    TextCanvas sub(const Rect& local) const;

    void put(int x, int y, uint8_t ch, uint8_t attr);
    void setAttr(int x, int y, uint8_t attr);
    void fill(const Rect& local, uint8_t ch, uint8_t attr);
    // Writes text at (x, y); returns the number of cells written (clipped or not).
    int text(int x, int y, std::string_view s, uint8_t attr);
    // Text with hot letters between tildes: "~В~ыход" writes "Выход" with В in
    // `hotAttr`. Returns the number of cells.
    int hotText(int x, int y, std::string_view s, uint8_t attr, uint8_t hotAttr);
    Cell at(int x, int y) const;

    const Rect& clip() const { return clip_; }
    Point origin() const { return origin_; }
    CellBuffer& buffer() { return *buffer_; }

private:
    CellBuffer* buffer_;
    Point origin_;
    Rect clip_;
};

// Length of a text shown without its tildes.
int visibleLength(std::string_view withTildes);

} // namespace tolv::tv
