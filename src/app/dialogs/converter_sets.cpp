/*
 * Asks which of two converter kinds to use and writes the answer straight into a variable of the
 * caller. The constructor binds that variable and builds two buttons, each with its own command;
 * the event handler turns either command into a stored value and an OK result.
 */
#include "app/dialogs/converter_sets.h"

#include <memory>

#include "app/dialogs/run_commands.h"
#include "app/widgets/centred_text.h"
#include "engine/regulation_table.h"
#include "engine/state.h"
#include "tv/button.h"

namespace tolv::app {

namespace texts = engine::regulation;

// The dialog keeps a reference to Reverse, so the variable must outlive it.
TWhatComplect::TWhatComplect(std::uint8_t& Reverse)
    : tv::Dialog(tv::Rect(16, 10, 64, 20), ""), reverse_(Reverse) {
    insert(std::make_unique<TMyStaticText>(2, texts::whatComplectQuestion()));
    auto* first = insert(std::make_unique<tv::Button>(
        tv::Rect(5, 4, 41, 6), texts::oneComplectButtonText(), cmAdjustOneComplect));
    insert(std::make_unique<tv::Button>(tv::Rect(5, 6, 41, 8), texts::twoComplectButtonText(),
                                        cmAdjustTwoComplect));
    first->focus();
}

void TWhatComplect::handleEvent(tv::Event& event) {
    // With just two buttons, one direction serves both arrows.
    if (event.what == tv::EventType::KeyDown &&
        (event.key.code == tv::kbUp || event.key.code == tv::kbDown))
        selectNext(false);
    if (event.what == tv::EventType::Command &&
        (event.command == cmAdjustOneComplect || event.command == cmAdjustTwoComplect)) {
        // Stored before the modal loop ends, so the caller finds the choice in place on OK; any
        // other way out leaves the variable as it was.
        reverse_ = event.command == cmAdjustOneComplect ? engine::kOneSetConverter
                                                        : engine::kTwoSetConverter;
        endModal(tv::cmOK);
        event.clear();
        return;
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
