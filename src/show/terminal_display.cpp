/*
 * Composes the graph screen as escape sequences for the terminal it owns and turns the terminal's
 * input into key codes. Opening decides which terminal answers the queries and whether the wanted
 * graphics are possible; later drawing relies on the answers stored then. Showing a picture stores
 * copies and draws from them, so that waiting for a key can redraw after a resize. When `outer_`
 * is set, picture bytes are wrapped for the terminal outside tmux, while the erase and the text
 * lines go to the pane directly.
 */
#include "show/terminal_display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "draw/replayed_picture.h"
#include "show/braille_renderer.h"
#include "show/half_block_renderer.h"
#include "show/kitty_encoder.h"
#include "show/picture_fit.h"
#include "show/sixel_encoder.h"
#include "show/tmux_passthrough.h"
#include "text/catalogue.h"
#include "text/cp866.h"

namespace tolv::show {

using namespace text::literals;

namespace {

// Only the environment is consulted: any non-empty COLORTERM, or a TERM containing "256", selects
// the larger palette.
HalfBlockRenderer::Colours terminalColours() {
    const char* term = std::getenv("TERM");
    const char* colourTerm = std::getenv("COLORTERM");
    if ((colourTerm != nullptr && *colourTerm != '\0') ||
        (term != nullptr && std::string_view(term).find("256") != std::string_view::npos))
        return HalfBlockRenderer::Colours::xterm256;
    return HalfBlockRenderer::Colours::ansi16;
}

// Characters of a UTF-8 text (its code points).
int characters(std::string_view utf8) {
    int n = 0;
    // Counts the bytes that are not continuation bytes (binary 10xxxxxx): two Cyrillic letters
    // take four bytes and count as 2.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// A line of text centred on `row`, white on black, cut to the width.
std::string textLine(int row, int columns, std::string_view utf8) {
    std::string text(utf8);
    while (characters(text) > columns && !text.empty()) {
        text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    }
    // Columns count from 1: 20 characters in 80 columns start at (80 - 20) / 2 + 1 = 31.
    const int column = std::max(1, (columns - characters(text)) / 2 + 1);
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H\x1b[0;97;40m" + text +
           "\x1b[0;40m";
}

// Whether the program runs inside tmux or screen, which show it in a pane of theirs.
bool insideMultiplexer() {
    // TMUX reveals tmux whatever TERM says; the prefixes of TERM below also catch screen, which
    // does not set TMUX.
    const char* tmux = std::getenv("TMUX");
    if (tmux != nullptr && *tmux != '\0') return true;
    const char* term = std::getenv("TERM");
    const std::string_view name = term != nullptr ? term : "";
    return name.starts_with("tmux") || name.starts_with("screen");
}

} // namespace

os::Result<std::unique_ptr<TerminalDisplay>> TerminalDisplay::open(Kind kind) {
    // Every failure return below destroys this object, which puts the terminal back as it was.
    auto terminal = Terminal::open();
    if (!terminal) return terminal.failure();
    TerminalAnswers answers;
    const bool multiplexer = insideMultiplexer();
    // A tmux pane that lets strings through reaches the terminal tmux runs in: its
    // answers decide, and the pictures go to it the same way.
    std::optional<TmuxPane> outer;
    // Half blocks need no pixel graphics, so for them neither tmux nor the terminal is asked
    // anything.
    if (kind != Kind::blocks && multiplexer) outer = TmuxPassthrough::pane();
    if (outer) {
        answers = terminal->askGraphics(kQueryTimeoutMs, TmuxPassthrough::wrap(terminalQueries()));
        // Its window is not the pane's: the pane's pixels come from tmux.
        answers.windowPixels.reset();
        // An outer terminal that stays silent or lacks the wanted graphics is given up; the pane
        // itself is then asked below, and its answers replace these.
        if (!answers.complete || !(kind == Kind::kitty ? answers.kitty : answers.sixel()))
            outer.reset();
    }
    if (!outer && kind != Kind::blocks) {
        // tmux and screen take the kitty query's string for the pane's title, and keep it.
        if (kind == Kind::kitty && multiplexer)
            return os::failure(std::string(
                "в tmux и screen запрос kitty не посылается: он стал бы заголовком панели"_tr));
        // Inside a multiplexer only sixel gets this far, and the kitty query is left out.
        answers = terminal->askGraphics(kQueryTimeoutMs, terminalQueries(!multiplexer));
        if (!answers.complete) {
            return os::failure(std::string("терминал не ответил на запрос своих возможностей"_tr));
        }
        if (kind == Kind::kitty && !answers.kitty) {
            return os::failure(std::string("терминал не отвечает на запрос графики kitty"_tr));
        }
        if (kind == Kind::sixel && !answers.sixel()) {
            return os::failure(std::string("терминал не сообщает о графике sixel"_tr));
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TerminalDisplay>(
        new TerminalDisplay(kind, std::move(*terminal), std::move(answers), outer));
}

// Members are initialised in the order of their declaration, so `terminal_` already holds the
// terminal when `answeredSize_` asks it for its size. That size belongs to the window pixels in
// the answers and is what later sizes are scaled from.
TerminalDisplay::TerminalDisplay(Kind kind, Terminal terminal, TerminalAnswers answers,
                                 std::optional<TmuxPane> outer)
    : kind_(kind), terminal_(std::move(terminal)), answers_(std::move(answers)), outer_(outer),
      answeredSize_(terminal_.size()) {}

std::string TerminalDisplay::name() const {
    switch (kind_) {
    case Kind::kitty:
        return "kitty";
    case Kind::sixel:
        return "sixel";
    case Kind::blocks:
        return "blocks";
    }
    return "?";
}

void TerminalDisplay::setKeyHelp(const std::string& cp866) {
    keyHelp_ = text::cp866ToUtf8(cp866);
}

void TerminalDisplay::show(const draw::Canvas& canvas, const draw::Palette& palette) {
    shown_ = canvas;
    // A drawing left from an earlier picture would otherwise be replayed in place of this canvas.
    drawing_.reset();
    palette_ = palette;
    draw();
}

void TerminalDisplay::showDrawing(const draw::Canvas& canvas, const draw::Drawing& drawing,
                                  const draw::Palette& palette) {
    // The canvas is kept beside the drawing: `draw` does nothing without it and falls back to it
    // when the drawing cannot be replayed.
    shown_ = canvas;
    drawing_ = drawing;
    palette_ = palette;
    draw();
}

draw::PixelSize TerminalDisplay::windowPixels(const Terminal::Size& size) const {
    // The sources are tried in order: the kernel's pixel size, the cell size tmux gave for the
    // pane, and last the terminal's own answer.
    if (size.pixelWidth > 0 && size.pixelHeight > 0) return {size.pixelWidth, size.pixelHeight};
    if (outer_ && outer_->cell.width > 0)
        return {size.columns * outer_->cell.width, size.rows * outer_->cell.height};
    if (!answers_.windowPixels || answeredSize_.columns < 1 || answeredSize_.rows < 1) return {};
    // Scales the answer to the present size: 800 x 480 pixels at 80 x 24 cells become 1000 x 600
    // at 100 x 30.
    return {answers_.windowPixels->width * size.columns / answeredSize_.columns,
            answers_.windowPixels->height * size.rows / answeredSize_.rows};
}

TerminalDisplay::Layout TerminalDisplay::layout(const Terminal::Size& size, draw::PixelSize cell,
                                                std::optional<draw::PixelSize> limit, bool notice,
                                                draw::PixelSize image) {
    // Called once with an empty image to learn the room, then with the final picture size to learn
    // its place. With 80 x 24 cells of 10 x 20 pixels and no notice the room is 800 x 460; an
    // image of 640 x 460 leaves 160 pixels of width, half of which is 8 cells, so it starts at
    // column 9, row 1.
    Layout l;
    const int textRows = notice ? 2 : 1;
    l.room = {size.columns * cell.width, (size.rows - textRows) * cell.height};
    if (limit) {
        l.room.width = std::min(l.room.width, limit->width);
        l.room.height = std::min(l.room.height, limit->height);
    }
    // With an unknown cell size the divisions below are impossible; the image keeps the default
    // place, column 1 and row 1.
    if (cell.width < 1 || cell.height < 1) return l;
    // The free space is taken from the window and not from the limited room, so an image held
    // small by the sixel limit is still centred.
    const int freeWidth = size.columns * cell.width - image.width;
    const int freeHeight = (size.rows - textRows) * cell.height - image.height;
    // The maximum keeps an image larger than the free space at the first cell instead of at a
    // negative one.
    l.column = std::max(0, freeWidth / 2 / cell.width) + 1;
    l.row = std::max(0, freeHeight / 2 / cell.height) + (notice ? 2 : 1);
    return l;
}

void TerminalDisplay::draw() {
    // `readKey` may ask for a redraw before anything has been shown.
    if (!shown_) return;
    // Remembered so that `readKey` can tell a resize from the size last drawn.
    drawnSize_ = terminal_.size();
    const Terminal::Size& size = drawnSize_;
    // Black all over: the erase fills with the background colour set before it. A
    // kitty terminal keeps images through an erase; the one shown before goes first.
    std::string out = kind_ == Kind::kitty ? forOuter("\x1b_Ga=d,q=2\x1b\\") : "";
    out += "\x1b[0;40m\x1b[2J";
    const bool notice = !notice_.empty();
    if (kind_ == Kind::blocks) {
        const int rows = std::max(1, size.rows - (notice ? 2 : 1));
        // With the drawing, Braille dots and the texts as text; else half blocks.
        std::string cells = drawing_
                                ? BrailleRenderer::render(*drawing_, palette_, size.columns, rows,
                                                          terminalColours(), notice ? 2 : 1)
                                : std::string();
        // An empty result from the Braille renderer leads to half blocks too.
        out += !cells.empty() ? cells
                              : HalfBlockRenderer::render(*shown_, palette_, size.columns, rows,
                                                          terminalColours(), notice ? 2 : 1);
    } else {
        const draw::PixelSize window = windowPixels(size);
        // Whole pixels per cell, rounded down: 805 pixels over 80 columns give 10. An empty
        // terminal size gives 0, which `layout` handles.
        const draw::PixelSize cell = {size.columns > 0 ? window.width / size.columns : 0,
                                      size.rows > 0 ? window.height / size.rows : 0};
        // The limit comes from the sixel query and says nothing about kitty images.
        const std::optional<draw::PixelSize> limit =
            kind_ == Kind::sixel ? answers_.sixelLimit : std::nullopt;
        const draw::PixelSize own{shown_->width(), shown_->height()};
        const Layout room = layout(size, cell, limit, notice, {});
        // On success the picture is already in `out` and only the text lines are missing; on
        // failure `out` is unchanged and the canvas is used below.
        if (drawing_ && replayed(size, cell, limit, notice, room.room, out)) {
            if (notice) out += textLine(1, size.columns, notice_);
            if (!keyHelp_.empty()) out += textLine(size.rows, size.columns, keyHelp_);
            terminal_.write(out);
            return;
        }
        const PictureFit fit = fitPicture(own, room.room);
        const Layout at = layout(size, cell, limit, notice, fit.size);
        std::string picture;
        if (kind_ == Kind::sixel) {
            // A whole enlargement is left to the encoder, which takes the factor; a shrunken
            // picture is resampled first and encoded at its own size. Kitty pictures are resampled
            // in both cases.
            picture = fit.factor >= 1 ? SixelEncoder::encode(*shown_, palette_, fit.factor)
                                      : SixelEncoder::encode(scaledPicture(*shown_, fit), palette_);
        } else {
            picture = KittyEncoder::encode(scaledPicture(*shown_, fit), palette_);
        }
        out += placed(at, picture);
    }
    if (notice) out += textLine(1, size.columns, notice_);
    if (!keyHelp_.empty()) out += textLine(size.rows, size.columns, keyHelp_);
    // Erase, picture and texts are handed over as one string, so no other output of this class
    // falls between them.
    terminal_.write(out);
}

// `drawing_` must be set, since it is dereferenced unchecked; `draw` tests it before calling.
// `out` is touched only after the picture has been encoded.
bool TerminalDisplay::replayed(const Terminal::Size& size, draw::PixelSize cell,
                               std::optional<draw::PixelSize> limit, bool notice,
                               draw::PixelSize room, std::string& out) const {
    const draw::PixelSize target = fourByThree(room);
    if (target.width < 1) return false;
    std::string picture;
    if (kind_ == Kind::sixel) {
        const auto drawn = replayInPalette(*drawing_, palette_, target);
        if (!drawn) return false;
        picture = SixelEncoder::encode(*drawn, palette_);
    } else {
        // The smooth picture carries its own colours, so the encoder is called without the
        // palette, unlike for a canvas.
        const auto drawn = replaySmooth(*drawing_, palette_, target);
        if (!drawn) return false;
        picture = KittyEncoder::encode(*drawn);
    }
    if (picture.empty()) return false;
    out += placed(layout(size, cell, limit, notice, target), picture);
    return true;
}

std::string TerminalDisplay::forOuter(std::string_view bytes) const {
    return outer_ ? TmuxPassthrough::wrap(bytes) : std::string(bytes);
}

std::string TerminalDisplay::placed(const Layout& at, std::string_view picture) const {
    // The cursor command goes to the pane itself, row before column. Inside tmux `atCell` also
    // receives the cell, because the outer terminal's coordinates are not the pane's.
    std::string out = "\x1b[" + std::to_string(at.row) + ";" + std::to_string(at.column) + "H";
    if (outer_) return out + TmuxPassthrough::atCell(*outer_, at.row, at.column, picture);
    return out + std::string(picture);
}

int TerminalDisplay::readKey() {
    while (keys_.empty()) {
        bool closed = false;
        // With part of a sequence waiting, 50 ms of silence decide that no more is coming, for
        // example that an ESC was the Escape key. Otherwise 250 ms sets how often a resize is
        // noticed.
        const std::string bytes = terminal_.read(decoder_.waiting() ? 50 : 250, closed);
        // Once the input has ended no key can come, so Enter is returned instead of waiting
        // forever.
        if (closed) return draw::key::enter;
        const auto codes = bytes.empty() ? decoder_.flush() : decoder_.feed(bytes);
        for (int code : codes) keys_.push(code);
        // A resized terminal gets the picture drawn again to its new size.
        if (bytes.empty() && terminal_.size() != drawnSize_) draw();
    }
    // An extended key puts two codes in the queue; the second stays there for the next call, which
    // returns it without reading.
    return keys_.pop();
}

void TerminalDisplay::discardKeys() {
    bool closed = false;
    // A zero timeout takes only what is already there, including bytes kept from the queries. An
    // ended input reads as empty and stops the loop as well.
    while (!terminal_.read(0, closed).empty()) {
    }
    // A half-received sequence would otherwise join with the next key typed.
    decoder_ = TerminalKeyDecoder();
    keys_.clear();
}

} // namespace tolv::show
