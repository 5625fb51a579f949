#pragma once
// The graph screen in the terminal itself: as a kitty graphics or sixel image, or as
// Unicode half blocks scaled to the terminal. With the drawing that made the canvas,
// the image is drawn again at the largest size of the screen's 4:3 shape that fits
// the window (and, for sixel, the terminal's largest sixel image); a canvas alone is
// shown at the largest whole multiple of its size that fits, shrunk where even its
// own size does not fit. The image is centred on black. The
// bottom row keeps a line of text with the keys of the graph screen, and the top row
// a notice where the chooser left one. Keys come from the terminal
// (TerminalKeyDecoder).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "draw/key_codes.h"
#include "show/display.h"
#include "show/terminal.h"
#include "show/terminal_answers.h"
#include "show/terminal_key_decoder.h"
#include "show/tmux_passthrough.h"

namespace tolv::show {

class TerminalDisplay : public Display {
public:
    enum class Kind { kitty, sixel, blocks };

    // How long the terminal may take to answer the graphics queries. The wait ends
    // as soon as the last answer (the device attributes, which every terminal gives)
    // has come, so only a terminal that never answers waits it out; a link of a slow
    // network, or a loaded machine, can take more than a few hundred milliseconds.
    static constexpr int kQueryTimeoutMs = 1500;

    // Takes over the terminal and asks it about its graphics. For `kitty` the terminal
    // must answer the kitty graphics query; for `sixel` it must list sixel graphics
    // (attribute 4) in its device attributes; otherwise the failure says why. Inside a
    // tmux pane that allows passthrough the terminal tmux runs in is asked first, and
    // where it has the graphics the pictures go to it (tmux_passthrough.h); the kitty
    // query never reaches tmux itself.
    static os::Result<std::unique_ptr<TerminalDisplay>> open(Kind kind);

    std::string name() const override;
    void show(const draw::Canvas& canvas, const draw::Palette& palette) override;
    // Sixel and kitty pictures are drawn again from the drawing at the largest 4:3
    // size that fits the room, whatever the size (sixel in the palette's colours,
    // kitty anti-aliased); without pixel graphics the drawing is shown in Braille dots
    // with its texts as text (BrailleRenderer).
    void showDrawing(const draw::Canvas& canvas, const draw::Drawing& drawing,
                     const draw::Palette& palette) override;
    int readKey() override;
    void discardKeys() override;
    void setKeyHelp(const std::string& cp866) override;

    // A line (UTF-8) for the top row, e.g. why the chosen backend was not used.
    void setNotice(const std::string& utf8) { notice_ = utf8; }

    // Where and how large an image goes: the room is the window less the bottom row
    // (and the top row with a notice), bounded by the largest sixel image.
    struct Layout {
        draw::PixelSize room;
        int column = 1, row = 1; // of the image's top-left cell, from 1
    };
    static Layout layout(const Terminal::Size& size, draw::PixelSize cell,
                         std::optional<draw::PixelSize> limit, bool notice, draw::PixelSize image);

private:
    TerminalDisplay(Kind kind, Terminal terminal, TerminalAnswers answers,
                    std::optional<TmuxPane> outer);
    void draw();
    // Appends the picture drawn again from the drawing, sized to `room`, to `out`;
    // false (nothing appended) when it cannot be drawn.
    bool replayed(const Terminal::Size& size, draw::PixelSize cell,
                  std::optional<draw::PixelSize> limit, bool notice, draw::PixelSize room,
                  std::string& out) const;
    // The window in pixels: as the kernel reports it, else from the terminal's answer
    // for the size it had then, at the same cell size.
    draw::PixelSize windowPixels(const Terminal::Size& size) const;
    // Bytes for the graphics terminal: through tmux's passthrough where it is outside.
    std::string forOuter(std::string_view bytes) const;
    // The picture with the cursor on its top-left cell first.
    std::string placed(const Layout& at, std::string_view picture) const;

    Kind kind_;
    Terminal terminal_;
    TerminalAnswers answers_;
    std::optional<TmuxPane> outer_; // the graphics terminal tmux runs in, when it is used
    Terminal::Size answeredSize_;
    TerminalKeyDecoder decoder_;
    draw::KeyCodes keys_;
    std::optional<draw::Canvas> shown_;
    std::optional<draw::Drawing> drawing_;
    draw::Palette palette_;
    Terminal::Size drawnSize_;
    std::string keyHelp_; // UTF-8
    std::string notice_;  // UTF-8
};

} // namespace tolv::show
