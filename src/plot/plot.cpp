/*
 * Wraps the picture of a derived plot in a fresh GraphPainter and handles the keys common to the
 * plots. A key only changes the mode and returns an effect; the caller has to call draw again to
 * show it.
 */
#include "plot/plot.h"

#include <vector>

#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::plot {

using namespace text::literals;

void Plot::draw(draw::Graphics& graphics) {
    GraphPainter painter(graphics, unit_.GraphicsFont, ColorsOn);
    painter.keyPrompt = KeyPrompt;
    drawPicture(painter);
}

void Plot::drawKeys(draw::Graphics& graphics) {
    GraphPainter painter(graphics, unit_.GraphicsFont, ColorsOn);
    // Starts with one row so that back() is valid from the first character; a newline at the end
    // of the text adds an empty row.
    std::vector<std::string> lines(1);
    for (char c : text::text(text::TextId::help_graph)) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    painter.keysPanel(lines);
}

std::string Plot::keyHelp() const {
    return std::string("F5 - ч/б режим, F6 - цветной режим, ENTER - продолжение"_tr);
}

KeyEffect Plot::handleKey(int code) {
    switch (code) {
    case draw::key::f5:
        ColorsOn = false;
        return KeyEffect::redraw;
    case draw::key::f6:
        ColorsOn = true;
        return KeyEffect::redraw;
    case draw::key::enter:
        return KeyEffect::leave;
    default:
        return KeyEffect::ignored;
    }
}

} // namespace tolv::plot
