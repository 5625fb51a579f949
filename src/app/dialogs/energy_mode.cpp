/*
 * Builds a modal list with two buttons and overrides no event handling: choosing a line and
 * closing are left to the list and tv::Dialog, and the caller reads the chosen line from the data
 * record.
 */
#include "app/dialogs/energy_mode.h"

#include "app/views/help.h"

#include <memory>

#include "app/widgets/centred_list.h"
#include "engine/energy_table.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/button.h"

namespace tolv::app {

using namespace tolv::text::literals;

TKindCalcPower::TKindCalcPower(const tv::Rect& bounds)
    : tv::Dialog(bounds, engine::energyModeDialogTitle()) {
    setHelpContext(hcRun);
    const int W = width(), H = height();
    // Rows 2 to 4 give each of the three modes a line of its own.
    auto* list = insert(std::make_unique<TMyListViewer>(tv::Rect(1, 2, 65, 5), nullptr));
    insert(std::make_unique<tv::Button>(tv::Rect(2, H - 3, 12, H - 1), "Ok", tv::cmOK,
                                        tv::Button::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(W - 12, H - 3, W - 2, H - 1),
                                        std::string("Отмена"_tr), tv::cmCancel));
    list->focus();
}

} // namespace tolv::app
