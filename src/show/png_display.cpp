#include "show/png_display.h"

#include "draw/png_writer.h"

namespace tolv::bgi {

PngDisplay::PngDisplay(std::filesystem::path path, std::vector<int> keys) : path_(std::move(path)) {
    for (int code : keys) keys_.push(code);
}

void PngDisplay::show(const Canvas& canvas, const Palette& palette) {
    ++pictures_;
    if (auto written = PngWriter::write(path_, canvas, palette))
        error_.clear();
    else
        error_ = written.why();
}

int PngDisplay::readKey() {
    return keys_.empty() ? key::enter : keys_.pop();
}

} // namespace tolv::bgi
