/*
 * Lays out the control-system table entirely in the constructor: five centred heading lines on
 * rows 1 to 5, the list and its scroll bar on rows 6 to 15, the bottom ruler on row 16 and two
 * buttons below. The list reads its rows from state.table by reference, so the state must outlive
 * the dialog.
 */
#include "app/views/control_table.h"

#include "app/views/help.h"

#include <memory>

#include "app/views/result_rows.h"
#include "app/widgets/centred_text.h"
#include "engine/control_system.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/button.h"
#include "tv/scroll_bar.h"

namespace tolv::app {

using namespace tolv::text::literals;

TTableConform::TTableConform(engine::State& state, int a) : tv::Dialog(tv::Rect(8, 2, 72, 23), "") {
    setHelpContext(hcTable);
    setOptions(ofCenterX, true);
    insert(std::make_unique<TMyStaticText>(1, engine::controlSystemCaption1()));
    insert(std::make_unique<TMyStaticText>(
        2, engine::controlSystemCaption2(state.results.Id[a], state.params)));
    insert(std::make_unique<TMyStaticText>(3, engine::controlSystemTopRuler()));
    insert(std::make_unique<TMyStaticText>(4, engine::controlSystemHeading()));
    insert(std::make_unique<TMyStaticText>(5, engine::controlSystemSeparator()));
    auto bar = std::make_unique<tv::ScrollBar>(tv::Rect(59, 6, 60, 16));
    // Padding must come before the list is made, because the list takes its range from the row
    // count once, in its constructor.
    engine::padControlSystemTable(state.table);
    list_ = insert(
        std::make_unique<TCharacteristicList>(tv::Rect(4, 6, 59, 16), bar.get(), state.table));
    // The bar is handed over only after the list has its pointer; once moved from, bar.get() would
    // give null.
    insert(std::move(bar));
    insert(std::make_unique<TMyStaticText>(16, engine::controlSystemBottomRuler()));
    insert(std::make_unique<tv::Button>(tv::Rect(10, 18, 20, 20), std::string("~Д~альше"_tr),
                                        tv::cmOK, tv::Button::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(44, 18, 54, 20), std::string("Отмена"_tr),
                                        tv::cmCancel));
    list_->focus();
}

} // namespace tolv::app
