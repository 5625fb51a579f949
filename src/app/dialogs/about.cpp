/*
 * Fills a fixed-size box with centred lines of text, a row each, and closes it with a single
 * default button that sends the OK command.
 */
#include "app/dialogs/about.h"

#include "app/widgets/centred_button.h"
#include "app/widgets/centred_text.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::app {

using namespace text::literals;

TAboutDlg::TAboutDlg() : tv::Dialog(tv::Rect(18, 2, 58, 19), std::string("О программе"_tr)) {
    // Row numbers count from the dialog's top edge; the last text is on row 10 and the button on
    // row 13 of 17, so added lines must fit between.
    auto line = [this](int row, std::string_view text) {
        insert(std::make_unique<TMyStaticText>(row, std::string(text)));
    };
    line(2, "Программа TOLV"_tr);
    line(3, "Версия 2.1"_tr);
    line(4, "Расчёт характеристик трёхфазного"_tr);
    line(6, "тиристорного преобразователя,"_tr);
    line(8, "питающего двигатель постоянного тока"_tr);
    line(10, "Для инженеров и студентов"_tr);
    insert(std::make_unique<TMyButton>(13, 8, std::string("Дальше"_tr), tv::cmOK,
                                       tv::Button::bfDefault));
}

} // namespace tolv::app
