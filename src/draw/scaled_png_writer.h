#pragma once
// A recorded drawing as an anti-aliased PNG picture N times as wide as its canvas, in
// the screen's 4:3 shape, with text chunks that say what it shows. The picture is
// drawn and compressed in horizontal bands on several threads, and the bands are
// joined into one PNG stream.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/cairo_output.h"
#include "draw/png_text.h"
#include "os/result.h"

namespace tolv::draw {

// The PNG bytes, or why drawing or encoding failed. `scale` 1 ... 16.
os::Result<std::vector<std::uint8_t>> encodeScaledPng(const Drawing& drawing,
                                                      const Palette& palette, int scale,
                                                      const std::vector<PngText>& texts);

} // namespace tolv::draw
