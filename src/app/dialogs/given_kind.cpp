/*
 * Turns the press of one of two buttons into the result of a modal dialog: the button sends its
 * command, handleEvent ends the dialog with that same command, and the caller tells the two cases
 * apart by it.
 */
#include "app/dialogs/given_kind.h"

#include "app/views/help.h"

#include <memory>

#include "app/dialogs/run_commands.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/button.h"

namespace tolv::app {

using namespace tolv::text::literals;

TKindCalcOut::TKindCalcOut(const tv::Rect& bounds)
    : tv::Dialog(bounds, std::string("Выберите вид расчёта"_tr)) {
    setHelpContext(hcRun);
    auto* first = insert(std::make_unique<tv::Button>(
        tv::Rect(2, 2, 37, 4), std::string("Задано напряжение на нагрузке"_tr), cmGivenVoltage));
    insert(std::make_unique<tv::Button>(tv::Rect(2, 5, 37, 7),
                                        std::string("Задан угол управления"_tr), cmGivenCorner));
    first->focus();
}

void TKindCalcOut::handleEvent(tv::Event& event) {
    // Only the focus moves here; the key event is not cleared and still reaches tv::Dialog below.
    if (event.what == tv::EventType::KeyDown &&
        (event.key.code == tv::kbUp || event.key.code == tv::kbDown))
        selectNext(event.key.code == tv::kbUp);
    // Once the dialog is ended the event is cleared and the base class skipped, so the command is
    // handled once.
    if (event.what == tv::EventType::Command &&
        (event.command == cmGivenVoltage || event.command == cmGivenCorner)) {
        endModal(event.command);
        event.clear();
        return;
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
