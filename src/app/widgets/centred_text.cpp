/*
 * Makes a text view just large enough for its one line and leaves the column to centring.
 */
#include "app/widgets/centred_text.h"

namespace tolv::app {

namespace {
// One byte is one column in code page 866, so size() is the width: 12 characters on row 2 give {1,
// 2, 13, 3}.
tv::Rect lineBounds(int Y, const std::string& text) {
    return {1, Y, static_cast<int>(text.size()) + 1, Y + 1};
}
} // namespace

// AText is copied into the base, not moved, because lineBounds reads it in the same call and the
// order of arguments is not fixed.
TMyStaticText::TMyStaticText(int Y, std::string AText)
    : tv::StaticText(lineBounds(Y, AText), AText) {
    setOptions(ofCenterX, true);
}

} // namespace tolv::app
