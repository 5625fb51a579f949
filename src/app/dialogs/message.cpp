/*
 * Sizes a message box from its lines and then fills it: boundsFor works out the rectangle before
 * the base dialog exists, and the constructor places the lines and the button inside it. Both pass
 * the count through clampCount, so the height and the number of lines inserted agree.
 */
#include "app/dialogs/message.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/centred_button.h"
#include "app/widgets/centred_text.h"
#include "tv/button.h"
#include "tv/cell_buffer.h"

namespace tolv::app {

namespace {

// Halves go to the even neighbour, as the placement rule asks.
int roundHalfEven(double x) {
    double r = std::round(x);
    // std::round takes halves away from zero, so an odd result steps back by one: 2.5 gives 3,
    // then 2, while 3.5 stays 4.
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0) r -= std::copysign(1.0, x);
    return static_cast<int>(r);
}

int clampCount(int count) {
    return std::clamp(count, 1, 10);
}

} // namespace

tv::Rect TUniversalStaticText::boundsFor(const TStaticStrings& Strings, int CountStrings) {
    const int count = clampCount(CountStrings);
    int maxLen = 0;
    for (int a = 1; a <= count; ++a)
        maxLen = std::max(maxLen, static_cast<int>(Strings[static_cast<size_t>(a)].size()));
    const int a1 = roundHalfEven((tv::kScreenHeight - count) / 2.0);
    const int a2 = roundHalfEven(count / 2.0);
    const int top = a1 - a2 - 5;
    return {1, top, maxLen + 8, top + count + 6};
}

TUniversalStaticText::TUniversalStaticText(const TStaticStrings& Strings, int CountStrings)
    : tv::Dialog(boundsFor(Strings, CountStrings), Strings[0]) {
    const int count = clampCount(CountStrings);
    setOptions(ofCenterX, true);
    setPalette(Palette::Cyan);
    // With 3 lines the height is 9: text on rows 2 to 4, row 5 blank, the button from row 6.
    const int H = height();
    auto ok = std::make_unique<tv::Button>(tv::Rect(1, H - 3, 12, H - 1), "Ok", tv::cmOK,
                                           tv::Button::bfNormal);
    ok->setOptions(ofCenterX, true);
    insert(std::move(ok));
    for (int a = 1; a <= count; ++a)
        insert(std::make_unique<TMyStaticText>(a + 1, Strings[static_cast<size_t>(a)]));
}

} // namespace tolv::app
