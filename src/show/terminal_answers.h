#pragma once
// What a terminal answers about its graphics. The queries go out together, the
// primary device attributes last: every terminal answers that one, and in order, so
// its answer closes the round and the other answers, where a terminal gives them,
// have arrived before it.
//
//   kitty graphics   ESC _ G i=31,s=1,v=1,a=q,t=d,f=24 ; AAAA ST  ->  ESC _ G i=31;OK ST
//   sixel limit      CSI ? 2 ; 1 ; 0 S ->  CSI ? 2 ; 0 ; width ; height S
//   window pixels    CSI 14 t          ->  CSI 4 ; height ; width t
//   attributes       CSI c             ->  CSI ? 62 ; 4 ; 22 c      (4: sixel graphics)
// (ST, the string terminator, is ESC followed by a backslash.)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/pixel_size.h"

namespace tolv::show {

struct TerminalAnswers {
    bool complete = false;       // the device attributes answer has come
    std::vector<int> attributes; // its parameters
    std::optional<draw::PixelSize> windowPixels;
    std::optional<draw::PixelSize> sixelLimit; // the largest sixel image it shows
    bool kitty = false;                        // it answered the kitty graphics query with OK
    std::string rest;                          // the bytes that were no answer (keys typed)

    bool sixel() const;
};

// The queries, in the order they are sent; the kitty one only `withKitty` (tmux and
// screen take its kind of string for the window's title).
std::string_view terminalQueries(bool withKitty = true);

// The answers inside `bytes`, wherever they stand and whatever came between them.
TerminalAnswers parseTerminalAnswers(std::string_view bytes);

} // namespace tolv::show
