/*
 * Asks for the horizontal quantity of the regulation graph and reports the answer twice: as the
 * command that ends the dialog and as the sub field of the caller's TGraphSelect. That object is
 * held by reference, so it must live as long as the dialog. It is written only when one of the two
 * buttons is pressed, so Esc leaves the earlier choice as it was.
 */
#include "app/dialogs/regulation_axis.h"

#include "app/views/help.h"

#include <memory>

#include "app/dialogs/run_commands.h"
#include "app/widgets/centred_button.h"
#include "app/widgets/centred_text.h"
#include "engine/regulation_table.h"

namespace tolv::app {

namespace texts = engine::regulation;

TKindAdjustShedule::TKindAdjustShedule(const tv::Rect& bounds, engine::TGraphSelect& GraphSelect)
    : tv::Dialog(bounds, ""), select_(GraphSelect) {
    setHelpContext(hcRun);
    insert(std::make_unique<TMyStaticText>(2, texts::kindAdjustSheduleQuestion()));
    auto* first = insert(std::make_unique<TMyButton>(
        4, 26, texts::fromAngleButtonText(), cmAdjustSchedulesFromAngle, tv::Button::bfNormal));
    insert(std::make_unique<TMyButton>(6, 26, texts::fromVoltageButtonText(),
                                       cmAdjustSchedulesFromVoltage, tv::Button::bfNormal));
    first->focus();
}

void TKindAdjustShedule::handleEvent(tv::Event& event) {
    // With two buttons the next and the previous one are the same, so both keys may step the same
    // way.
    if (event.what == tv::EventType::KeyDown &&
        (event.key.code == tv::kbUp || event.key.code == tv::kbDown))
        selectNext(false);
    if (event.what == tv::EventType::Command && (event.command == cmAdjustSchedulesFromAngle ||
                                                 event.command == cmAdjustSchedulesFromVoltage)) {
        select_.sub = event.command == cmAdjustSchedulesFromAngle ? engine::gsAdjustFromAngle
                                                                  : engine::gsAdjustFromVoltage;
        endModal(event.command);
        event.clear();
        return;
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
