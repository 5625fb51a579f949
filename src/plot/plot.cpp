#include "plot/plot.h"

namespace tolv::plot {

void Plot::draw(bgi::Graphics& graphics) {
    GraphPainter painter(graphics, unit_.GraphicsFont, ColorsOn);
    drawPicture(painter);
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
