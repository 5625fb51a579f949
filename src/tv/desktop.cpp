/*
 * Fills its whole extent with one pattern character and makes itself selectable.
 */
#include "tv/desktop.h"

namespace tolv::tv {

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    setOptions(ofSelectable, true);
}

void Desktop::drawBackground(TextCanvas& canvas) {
    canvas.fill(extent(), kPattern, attr(ColorRole::Background));
}

} // namespace tolv::tv
