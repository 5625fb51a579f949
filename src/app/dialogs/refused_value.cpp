/*
 * Builds the box that explains why a typed value was refused. The kind decides both the size and
 * the text, so boundsFor and the constructor must be given the same kind; anything other than
 * vekBadCharacter is treated as out of range. The bounds Min and Max are shown only in that second
 * case.
 */
#include "app/dialogs/refused_value.h"

#include "app/widgets/centred_text.h"
#include "engine/value_text.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/button.h"

namespace tolv::app {

using namespace text::literals;

tv::Rect TValueErrorDlg::boundsFor(std::uint8_t TypeOfMessage) {
    // The heights are 7 and 11 rows: the button starts at H - 3, which is row 4 below one line of
    // text, or row 8 below lines on rows 2, 4 and 6.
    return TypeOfMessage == vekBadCharacter ? tv::Rect(20, 9, 60, 16) : tv::Rect(20, 9, 60, 20);
}

TValueErrorDlg::TValueErrorDlg(const tv::Rect& Bounds, std::uint8_t TypeOfMessage, double Min,
                               double Max)
    : tv::Dialog(Bounds, std::string("Ошибка"_tr)) {
    setPalette(Palette::Cyan);
    if (TypeOfMessage == vekBadCharacter) {
        insert(std::make_unique<TMyStaticText>(2, std::string("Недопустимый символ !!!"_tr)));
    } else {
        insert(std::make_unique<TMyStaticText>(2, std::string("Недопустимое значение !!!"_tr)));
        insert(std::make_unique<TMyStaticText>(4, std::string("Значение должно быть"_tr)));
        std::string range = std::string("между "_tr) + engine::formatBound(Min) +
                            std::string(" и "_tr) + engine::formatBound(Max) + " !";
        insert(std::make_unique<TMyStaticText>(6, std::move(range)));
    }
    const int H = height();
    auto ok = std::make_unique<tv::Button>(tv::Rect(1, H - 3, 12, H - 1), "Ok", tv::cmOK,
                                           tv::Button::bfNormal);
    ok->setOptions(ofCenterX, true);
    insert(std::move(ok));
}

} // namespace tolv::app
