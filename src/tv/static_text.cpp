/*
 * Breaks a text into lines that fit a width and draws them from the top of the view. The layout is
 * computed anew at each draw from the current text and width, so nothing has to be refreshed when
 * either changes. Lengths are counted in bytes, one byte to a cell.
 */
#include "tv/static_text.h"

namespace tolv::tv {

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

std::vector<std::string> StaticText::layout(const std::string& text, int width) {
    std::vector<std::string> out;
    if (width <= 0) return out;
    size_t pos = 0;
    // The <= lets a text that is empty or ends in a break still yield a final empty line.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        bool centre = !line.empty() && line[0] == '\x03';
        if (centre) line.erase(0, 1);
        // Wrap at blanks; a word longer than the width is cut.
        do {
            std::string piece;
            if (static_cast<int>(line.size()) <= width) {
                piece = line;
                line.clear();
            } else {
                // The search includes index width, so a word that exactly fills the line is kept:
                // "hello wonderful" at width 5 cuts at 5. A blank found only at index 0 would give
                // an empty piece, hence the hard cut.
                size_t cut = line.rfind(' ', static_cast<size_t>(width));
                if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(width);
                piece = line.substr(0, cut);
                size_t next = cut;
                while (next < line.size() && line[next] == ' ') ++next;
                line.erase(0, next);
            }
            if (centre) {
                while (!piece.empty() && piece.back() == ' ') piece.pop_back();
                // Each wrapped piece is centred by itself; an odd spare cell falls on the right,
                // so 3 characters in 10 get 3 blanks before them.
                int pad = (width - static_cast<int>(piece.size())) / 2;
                piece.insert(0, static_cast<size_t>(std::max(pad, 0)), ' ');
            }
            out.push_back(piece);
        } while (!line.empty());
        if (end >= text.size()) break;
        // CR LF counts as one break.
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return out;
}

void StaticText::draw(TextCanvas& c) {
    const uint8_t a = attr(ColorRole::StaticText);
    c.fill(extent(), ' ', a);
    auto lines = layout(text_, width());
    for (size_t i = 0; i < lines.size() && static_cast<int>(i) < height(); ++i)
        c.text(0, static_cast<int>(i), lines[i], a);
}

} // namespace tolv::tv
