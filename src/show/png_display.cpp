/*
 * Writes each shown picture to the same path and answers key reads from a list queued at
 * construction, without any window or terminal.
 */
#include "show/png_display.h"

#include "draw/png_writer.h"

namespace tolv::show {

PngDisplay::PngDisplay(std::filesystem::path path, std::vector<int> keys) : path_(std::move(path)) {
    for (int code : keys) keys_.push(code);
}

void PngDisplay::show(const draw::Canvas& canvas, const draw::Palette& palette) {
    // Counted even when the write fails.
    ++pictures_;
    if (auto written = draw::PngWriter::write(path_, canvas, palette))
        error_.clear();
    else
        error_ = written.why();
}

int PngDisplay::readKey() {
    return keys_.empty() ? draw::key::enter : keys_.pop();
}

} // namespace tolv::show
