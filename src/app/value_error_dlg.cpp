/*
 * Reports a refused value, either as a bad character or as a number outside its limits. Min and
 * Max enter the text in the second case alone; a kind other than vekBadCharacter takes that
 * branch, both in the constructor and in boundsFor.
 */
#include "app/value_error_dlg.h"

#include "app/my_static_text.h"
#include "engine/value_text.h"
#include "text/literal.h"
#include "tv/button.h"

namespace tolv::app {

using namespace text::literals;

tv::Rect TValueErrorDlg::boundsFor(std::uint8_t TypeOfMessage) {
    return TypeOfMessage == vekBadCharacter ? tv::Rect(20, 9, 60, 16) : tv::Rect(20, 9, 60, 20);
}

TValueErrorDlg::TValueErrorDlg(const tv::Rect& Bounds, std::uint8_t TypeOfMessage, double Min,
                               double Max)
    : tv::Dialog(Bounds, std::string("Ошибка"_866)) {
    setPalette(Palette::Cyan);
    if (TypeOfMessage == vekBadCharacter) {
        insert(std::make_unique<TMyStaticText>(2, std::string("Недопустимый символ !!!"_866)));
    } else {
        insert(std::make_unique<TMyStaticText>(2, std::string("Недопустимое значение !!!"_866)));
        insert(std::make_unique<TMyStaticText>(4, std::string("Значение должно быть"_866)));
        std::string range = std::string("между "_866) + engine::formatBound(Min) +
                            std::string(" и "_866) + engine::formatBound(Max) + " !";
        insert(std::make_unique<TMyStaticText>(6, std::move(range)));
    }
    // The button hangs from the bottom edge and so follows the bounds: it starts at row 4 in a
    // dialog 7 high and at row 8 in one 11 high.
    const int H = height();
    auto ok = std::make_unique<tv::Button>(tv::Rect(1, H - 3, 12, H - 1), "Ok", tv::cmOK,
                                           tv::Button::bfNormal);
    ok->setOptions(ofCenterX, true);
    insert(std::move(ok));
}

} // namespace tolv::app
