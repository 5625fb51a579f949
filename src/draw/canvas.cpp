/*
 * Stores the picture as one byte per pixel in row order, with (x, y) at index y * width + x.
 * Single pixels are bounds-checked one by one, while rectangles are clipped once and then filled
 * row by row. Every write keeps only the low four bits of the colour.
 */
#include "draw/canvas.h"

#include <algorithm>

namespace tolv::draw {

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::uint8_t Canvas::at(int x, int y) const {
    if (!contains(x, y)) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::put(int x, int y, std::uint8_t colour) {
    if (!contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour & 0x0F;
}

void Canvas::fillRect(int left, int top, int right, int bottom, std::uint8_t colour) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_ - 1);
    bottom = std::min(bottom, height_ - 1);
    // A rectangle wholly outside has crossed edges after clipping: columns -5..-2 become 0..-2.
    // Stopping here keeps std::fill from getting a reversed range.
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) {
        auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + left, row + right + 1, static_cast<std::uint8_t>(colour & 0x0F));
    }
}

void Canvas::clear(std::uint8_t colour) {
    std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour & 0x0F));
}

} // namespace tolv::draw
