// What tmux says about the pane, and the strings that carry bytes past tmux to the
// terminal it runs in.
#include "show/tmux_passthrough.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolv::show {
namespace {

TEST(TmuxPassthrough, PaneFromTmuxsAnswer) {
    const struct {
        const char* answer;
        std::optional<TmuxPane> pane;
    } cases[] = {
        {"1 0 0 on bottom 10 20\n", TmuxPane{0, 0, {10, 20}}},
        {"on 41 3 on bottom 9 18\n", TmuxPane{41, 3, {9, 18}}},
        {"all 41 3 off top 9 18\n", TmuxPane{41, 3, {9, 18}}},
        // Status lines at the top push the window down by their number.
        {"1 5 0 on top 10 20\n", TmuxPane{5, 1, {10, 20}}},
        {"1 5 2 3 top 10 20\n", TmuxPane{5, 5, {10, 20}}},
        {"1 5 2 3 bottom 10 20\n", TmuxPane{5, 2, {10, 20}}},
        // A tmux that knows no cell size.
        {"1 0 0 on bottom\n", TmuxPane{0, 0, {}}},
        {"1 0 0 on bottom 0 0\n", TmuxPane{0, 0, {}}},
        // Passthrough off, an older tmux without the option, or no answer at all.
        {"0 0 0 on bottom 10 20\n", std::nullopt},
        {"off 0 0 on bottom 10 20\n", std::nullopt},
        {" 0 0 on bottom 10 20\n", std::nullopt},
        {"", std::nullopt},
        {"1 x 0 on bottom 10 20\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(TmuxPassthrough::parsePane(c.answer), c.pane);
    }
}

// The bytes as the outer terminal gets them from tmux: each string's body with its
// doubled ESC made single again, the strings joined.
std::string unwrapped(const std::string& wrapped, int& strings) {
    std::string out;
    strings = 0;
    std::size_t at = 0;
    while (at < wrapped.size()) {
        if (wrapped.compare(at, 7, "\x1bPtmux;") != 0) return "not a passthrough string";
        ++strings;
        at += 7;
        for (;;) {
            if (at + 1 >= wrapped.size()) return "unterminated";
            if (wrapped[at] == '\x1b' && wrapped[at + 1] == '\\') break;
            if (wrapped[at] == '\x1b' && wrapped[at + 1] != '\x1b') return "lone ESC";
            out += wrapped[at];
            at += wrapped[at] == '\x1b' ? 2 : 1;
        }
        at += 2;
    }
    return out;
}

TEST(TmuxPassthrough, WrapsEveryByteWithItsEscDoubledInPieces) {
    const std::string sixel = "\x1bPq\"1;1;4;6#0;2;0;0;0#0~~~~\x1b\\";
    const struct {
        std::string bytes;
        std::size_t piece;
        int strings;
    } cases[] = {
        {"\x1b[c", 1000, 1},
        {sixel, 1000, 1},
        // Cut anywhere, an ESC and the byte after it among them.
        {sixel, 3, static_cast<int>((sixel.size() + 2) / 3)},
        {sixel, sixel.size() - 1, 2},
        {"\x1b\x1b\x1b", 1, 3},
        {"", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + " " + std::to_string(c.piece));
        const std::string wrapped = TmuxPassthrough::wrap(c.bytes, c.piece);
        int strings = 0;
        EXPECT_EQ(unwrapped(wrapped, strings), c.bytes);
        EXPECT_EQ(strings, c.strings);
    }
    EXPECT_EQ(TmuxPassthrough::wrap("\x1b[c"), "\x1bPtmux;\x1b\x1b[c\x1b\\");
}

TEST(TmuxPassthrough, PictureGoesOnThePanesCellAndTheCursorBack) {
    const TmuxPane pane{41, 1, {10, 20}};
    int strings = 0;
    EXPECT_EQ(unwrapped(TmuxPassthrough::atCell(pane, 2, 7, "\x1bPq~\x1b\\"), strings),
              "\x1b"
              "7\x1b[3;48H\x1bPq~\x1b\\\x1b"
              "8");
    EXPECT_EQ(strings, 1);
}

} // namespace
} // namespace tolv::show
