#include "plot/plot.h"

#include "text/literal.h"

namespace tolv::plot {

using namespace text::literals;

void Plot::draw(bgi::Graphics& graphics) {
    GraphPainter painter(graphics, unit_.GraphicsFont, ColorsOn);
    drawPicture(painter);
}

std::string Plot::keyHelp() const {
    return std::string("F5 - ч/б режим, F6 - цветной режим, ENTER - продолжение"_866);
}

KeyEffect Plot::handleKey(int code) {
    switch (code) {
    case kKeyF5:
        ColorsOn = false;
        return KeyEffect::redraw;
    case kKeyF6:
        ColorsOn = true;
        return KeyEffect::redraw;
    case kKeyEnter:
        return KeyEffect::leave;
    default:
        return KeyEffect::ignored;
    }
}

} // namespace tolv::plot
