/*
 * Translates a view's own coordinates to screen cells and writes them to the shared buffer. fill,
 * text and hotText go through put, which drops whatever lies outside the clip; setAttr makes the
 * same test itself, since it reads the cell before writing it back.
 */
#include "tv/text_canvas.h"

namespace tolv::tv {

// Cutting the clip to the buffer here lets put and setAttr test the clip alone.
TextCanvas::TextCanvas(CellBuffer& buffer, Point origin, Rect clip)
    : buffer_(&buffer), origin_(origin), clip_(clip.intersected(buffer.extent())) {}

// The clip can only shrink from canvas to canvas. With the origin at (10, 5), a local rectangle
// starting at (2, 1) gets the origin (12, 6).
TextCanvas TextCanvas::sub(const Rect& local) const {
    Rect abs = local.moved(origin_.x, origin_.y);
    return TextCanvas(*buffer_, abs.a, abs.intersected(clip_));
}

void TextCanvas::put(int x, int y, uint8_t ch, uint8_t attr) {
    Point p{origin_.x + x, origin_.y + y};
    if (clip_.contains(p)) buffer_->set(p.x, p.y, {ch, attr});
}

void TextCanvas::setAttr(int x, int y, uint8_t attr) {
    Point p{origin_.x + x, origin_.y + y};
    if (!clip_.contains(p)) return;
    Cell c = buffer_->at(p.x, p.y);
    c.attr = attr;
    buffer_->set(p.x, p.y, c);
}

Cell TextCanvas::at(int x, int y) const {
    return buffer_->at(origin_.x + x, origin_.y + y);
}

void TextCanvas::fill(const Rect& local, uint8_t ch, uint8_t attr) {
    for (int y = local.a.y; y < local.b.y; ++y)
        for (int x = local.a.x; x < local.b.x; ++x) put(x, y, ch, attr);
}

int TextCanvas::text(int x, int y, std::string_view s, uint8_t attr) {
    for (size_t i = 0; i < s.size(); ++i)
        put(x + static_cast<int>(i), y, static_cast<uint8_t>(s[i]), attr);
    return static_cast<int>(s.size());
}

int TextCanvas::hotText(int x, int y, std::string_view s, uint8_t attr, uint8_t hotAttr) {
    bool hot = false;
    int n = 0;
    for (char c : s) {
        if (c == '~') {
            // A tilde takes no cell, so columns follow n rather than the index in s.
            hot = !hot;
            continue;
        }
        put(x + n, y, static_cast<uint8_t>(c), hot ? hotAttr : attr);
        ++n;
    }
    return n;
}

int visibleLength(std::string_view withTildes) {
    int n = 0;
    for (char c : withTildes)
        if (c != '~') ++n;
    return n;
}

} // namespace tolv::tv
