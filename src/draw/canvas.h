#pragma once
// The picture the graph screen shows: a plain value of width x height colour numbers
// (0..15, indices into the 16-colour palette), rows from the top, pixels from the left.
// Drawing operations never index it directly; they go through `put`, the one place
// where coordinates outside the picture are dropped.
#include <cstdint>
#include <vector>

namespace tolv::draw {

class Canvas {
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 350;

    // A black picture (colour 0). Sizes below 1 are taken as 1.
    explicit Canvas(int width = kScreenWidth, int height = kScreenHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Colour at (x, y); 0 outside the picture.
    std::uint8_t at(int x, int y) const;
    // Sets one pixel; outside the picture nothing happens. Colours are taken modulo 16.
    void put(int x, int y, std::uint8_t colour);
    // Fills the rectangle with both corners included, clipped to the picture.
    void fillRect(int left, int top, int right, int bottom, std::uint8_t colour);
    void clear(std::uint8_t colour = 0);

    // Row-major colour numbers, width() * height() of them.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    bool operator==(const Canvas&) const = default;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace tolv::draw
