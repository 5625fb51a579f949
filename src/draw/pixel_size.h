#pragma once
// A size in pixels: of a picture, of a window, of a terminal's character cell.

namespace tolv::draw {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

} // namespace tolv::draw
