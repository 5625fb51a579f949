#pragma once
// Pictures for the terminal tmux runs in. A tmux pane with the option allow-passthrough
// on hands a device control string "ESC P tmux; ... ESC \" (every ESC inside doubled)
// to the outer terminal as it stands, and that terminal's answers come back to the
// pane as input. So the graphics queries and pictures reach a sixel or kitty terminal
// that tmux itself cannot draw on. The outer terminal places a picture at its own
// cursor, which is put on the pane's cell from the pane's place in tmux's window.
#include <optional>
#include <string>
#include <string_view>

#include "show/terminal_answers.h"

namespace tolv::show {

struct TmuxPane {
    int left = 0, top = 0; // of the pane's first cell on the outer terminal, from 0
    draw::PixelSize cell;  // of the outer terminal; 0 when tmux does not know it
    bool operator==(const TmuxPane&) const = default;
};

class TmuxPassthrough {
public:
    // The format asked of tmux, its answer read by parsePane.
    static constexpr std::string_view kFormat =
        "#{allow-passthrough} #{pane_left} #{pane_top} #{status} #{status-position} "
        "#{client_cell_width} #{client_cell_height}";

    // Whether the program runs in a tmux pane (TMUX set) that lets the strings pass,
    // and where that pane is: asked of tmux itself; nothing when it is not allowed,
    // tmux cannot be asked, or tmux does not answer within `timeoutMs`.
    static std::optional<TmuxPane> pane(int timeoutMs = 1000);

    // The pane from tmux's answer to kFormat; nothing unless passthrough is on.
    static std::optional<TmuxPane> parsePane(std::string_view answer);

    // `bytes` in passthrough strings for the outer terminal, at most `piece` of them in
    // one string (tmux drops a string longer than its input buffer).
    static std::string wrap(std::string_view bytes, std::size_t piece = 256 * 1024);

    // `picture` shown with the outer terminal's cursor on the pane's cell at `row` and
    // `column` (from 1), the cursor put back after it, wrapped.
    static std::string atCell(const TmuxPane& pane, int row, int column, std::string_view picture);
};

} // namespace tolv::show
