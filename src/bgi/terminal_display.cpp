/*
 * Draws the graph screen in the terminal and reads keys from it. show() keeps copies of the canvas
 * and palette so that draw() can repeat the picture when readKey() notices a new terminal size.
 * Input bytes pass through the decoder into the key queue.
 */
#include "bgi/terminal_display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "bgi/half_block_renderer.h"
#include "bgi/sixel_encoder.h"

namespace tolv::bgi {

namespace {

// Any COLORTERM value, or a TERM such as xterm-256color, selects 256 colours; plain xterm without
// COLORTERM gets 16.
HalfBlockRenderer::Colours terminalColours() {
    const char* term = std::getenv("TERM");
    const char* colourTerm = std::getenv("COLORTERM");
    if ((colourTerm != nullptr && *colourTerm != '\0') ||
        (term != nullptr && std::string_view(term).find("256") != std::string_view::npos))
        return HalfBlockRenderer::Colours::xterm256;
    return HalfBlockRenderer::Colours::ansi16;
}

} // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(Kind kind, bool checkSixel,
                                                       std::string& error) {
    auto terminal = Terminal::open(error);
    if (!terminal) return nullptr;
    if (kind == Kind::sixel && checkSixel) {
        const auto attributes = terminal->primaryDeviceAttributes(kQueryTimeoutMs);
        if (!attributes) {
            error = "the terminal did not answer the device attributes query";
            return nullptr;
        }
        if (std::find(attributes->begin(), attributes->end(), 4) == attributes->end()) {
            error = "the terminal does not report sixel graphics";
            return nullptr;
        }
    }
    return std::unique_ptr<TerminalDisplay>(new TerminalDisplay(kind, std::move(*terminal)));
}

TerminalDisplay::TerminalDisplay(Kind kind, Terminal terminal)
    : kind_(kind), terminal_(std::move(terminal)) {}

void TerminalDisplay::show(const Canvas& canvas, const Palette& palette) {
    shown_ = canvas;
    palette_ = palette;
    draw();
}

void TerminalDisplay::draw() {
    if (!shown_) return;
    // Remembered for the comparison in readKey(), so one change of size causes one redraw.
    drawnSize_ = terminal_.size();
    std::string out = "\x1b[0m\x1b[2J";
    if (kind_ == Kind::sixel) {
        // Stays 1 when the terminal gives no pixel size. Otherwise the largest whole factor that
        // fits is used: 1300 x 1100 for a 640 x 350 canvas gives min(2, 3) = 2.
        int scale = 1;
        if (drawnSize_.pixelWidth > 0 && drawnSize_.pixelHeight > 0)
            scale = std::max(1, std::min(drawnSize_.pixelWidth / shown_->width(),
                                         drawnSize_.pixelHeight / shown_->height()));
        out += "\x1b[H" + SixelEncoder::encode(*shown_, palette_, scale);
    } else {
        out += HalfBlockRenderer::render(*shown_, palette_, drawnSize_.columns, drawnSize_.rows,
                                         terminalColours());
    }
    terminal_.write(out);
}

int TerminalDisplay::readKey() {
    while (keys_.empty()) {
        bool closed = false;
        // The wait is shorter while the decoder holds an unfinished sequence, so that a lone
        // Escape is not held back for long.
        const std::string bytes = terminal_.read(decoder_.waiting() ? 50 : 250, closed);
        if (closed) return key::enter;
        // No bytes means the wait ran out: what the decoder still holds is then taken as it is,
        // not as the start of a longer sequence.
        const auto codes = bytes.empty() ? decoder_.flush() : decoder_.feed(bytes);
        for (int code : codes) keys_.push(code);
        // A resized terminal gets the picture drawn again to its new size.
        if (bytes.empty() && terminal_.size() != drawnSize_) draw();
    }
    return keys_.pop();
}

void TerminalDisplay::discardKeys() {
    bool closed = false;
    // Reads without waiting until nothing is left.
    while (!terminal_.read(0, closed).empty()) {
    }
    // A fresh decoder also forgets a half-received sequence, which would otherwise join with the
    // next key.
    decoder_ = TerminalKeyDecoder();
    keys_.clear();
}

} // namespace tolv::bgi
