/*
 * Computes the angles for the given load voltages and shows them in a modal window.
 * CallTableConform fills the state first, then builds the dialog, whose constructor reads its
 * lines from that state; the caller compares the returned command with OK to decide whether its
 * run goes on.
 */
#include "app/runs/angle_table.h"

#include "app/views/help.h"

#include <memory>

#include "app/runs/run_context.h"
#include "app/widgets/centred_text.h"
#include "engine/angle_table.h"
#include "engine/control_system.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"

namespace tolv::app {

using namespace tolv::text::literals;

TTableConformAngleToVoltage::TTableConformAngleToVoltage(const tv::Rect& bounds,
                                                         const engine::State& state)
    : tv::Dialog(bounds, "") {
    setHelpContext(hcTable);
    setOptions(ofCenterX, true);
    int row = 1;
    for (const std::string& line : engine::angleTableLines(state))
        insert(std::make_unique<TMyStaticText>(row++, line));
    // The buttons are placed from the bottom edge, so they keep their distance to it whatever
    // height the number of values gives.
    const int W = width(), H = height();
    auto* next = insert(std::make_unique<tv::Button>(tv::Rect(10, H - 3, 20, H - 1),
                                                     std::string("~Д~альше"_tr), tv::cmOK,
                                                     tv::Button::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(W - 20, H - 3, W - 10, H - 1),
                                        std::string("Отмена"_tr), tv::cmCancel));
    // Focus is set only after both buttons are in, so it ends on the first and not on Cancel.
    next->focus();
}

tv::Command CallTableConform(RunContext& run) {
    // Must come before the dialog is built, since the constructor takes its text from the state
    // once.
    engine::givenVoltageAngles(run.state);
    const int howValues = run.state.run.HowValues;
    // The bottom stays at 22 and the top rises by one row per value: 5 values give rows 8 to 22, a
    // height of 14.
    TTableConformAngleToVoltage table(tv::Rect(1, 13 - howValues, 70, 22), run.state);
    return run.app.execView(table);
}

} // namespace tolv::app
