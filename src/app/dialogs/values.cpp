/*
 * Collects the given values of a run, one input line for each, and releases OK only when the
 * engine accepts them all. The constructor builds the lines from state.run, and VerifyValues reads
 * them back, has them checked and either stores them or shows the fault. The static record and
 * take carry the same texts between the run settings and a data record. Values count from 1 in the
 * engine and from 0 in lines_ and in the record.
 */
#include "app/dialogs/values.h"

#include "app/views/help.h"

#include <memory>

#include "app/dialogs/value_out_of_range.h"
#include "app/widgets/centred_text.h"
#include "app/widgets/unit_range_text.h"
#include "engine/given_values.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/label.h"
#include "tv/message_box.h"

namespace tolv::app {

using namespace tolv::text::literals;

TChangeValues::TChangeValues(const tv::Rect& bounds, engine::State& state)
    : tv::Dialog(bounds, ""), state_(state) {
    setHelpContext(hcRun);
    // Runs before the count, the title and the range are taken from the state, so these see
    // whatever it sets there.
    engine::offerGivenValues(state);
    const int howValues = state.run.HowValues;
    setTitle(engine::changeValuesTitle(state.run.WhatGiven, howValues));
    for (int k = 1; k <= howValues; ++k) {
        // Value k stands on row k + 2, and the range on row H - 4, so the dialog must be at least
        // HowValues + 7 rows high: 12 for five values. The dialog owns the line; lines_ only
        // points to it.
        auto* line = insert(std::make_unique<tv::InputLine>(tv::Rect(22, k + 2, 32, k + 3), 8));
        insert(std::make_unique<tv::Label>(tv::Rect(5, k + 2, 21, k + 3),
                                           engine::changeValuesLabel(k, howValues), line));
        lines_.push_back(line);
    }
    const int H = height();
    // The unit and the range of the values, under the last one.
    const engine::ValueRange range = engine::givenValueRange(state, state.run.WhatGiven);
    // Whatever is neither voltages nor angles is shown in "А".
    const std::string_view unit = state.run.WhatGiven == engine::kGivenVoltages ? "В "_tr
                                  : state.run.WhatGiven == engine::kGivenAngles ? "гр"_tr
                                                                                : "А"_tr;
    insert(std::make_unique<TMyStaticText>(
        H - 4,
        unitAndRangeText(unit, range.MinVal, range.MaxVal, static_cast<std::size_t>(width() - 2))));
    insert(std::make_unique<tv::Button>(tv::Rect(15, H - 3, 25, H - 1), std::string("~В~вод"_tr),
                                        tv::cmOK, tv::Button::bfDefault));
    if (!lines_.empty()) lines_.front()->focus();
}

tv::DataRecord TChangeValues::record(const engine::RunSettings& run) {
    tv::DataRecord data;
    for (int k = 1; k <= run.HowValues; ++k) data.emplace_back(run.Znachs[k]);
    return data;
}

// Stops at the shorter of the two counts, and an entry that is not a text leaves its old value in
// place: with HowValues 3 and two entries only Znachs[1] and Znachs[2] can change.
void TChangeValues::take(const tv::DataRecord& data, engine::RunSettings& run) {
    for (int k = 1; k <= run.HowValues && k <= static_cast<int>(data.size()); ++k)
        if (const auto* text = std::get_if<std::string>(&data[static_cast<size_t>(k - 1)]))
            run.Znachs[k] = *text;
}

bool TChangeValues::VerifyValues() {
    engine::GivenTexts texts;
    for (size_t i = 0; i < lines_.size(); ++i) texts[static_cast<int>(i) + 1] = lines_[i]->text();
    // All texts are checked together before any is accepted, so acceptGivenValues never runs on a
    // set with a fault.
    auto fault = engine::VerifyValues(state_, texts);
    if (!fault) {
        engine::acceptGivenValues(state_, texts);
        // The lines are refilled from what was stored, so the data record read from them at
        // closing agrees with the run settings.
        for (size_t i = 0; i < lines_.size(); ++i)
            lines_[i]->setText(state_.run.Znachs[static_cast<int>(i) + 1]);
        return true;
    }
    tv::Application* app = application();
    if (!app) return false;
    auto lines = engine::faultLines(*fault);
    // A bad character needs only the first line and an ordinary message box; the other faults use
    // the dialog with spaced lines.
    if (fault->kind == engine::GivenValueFault::Kind::InvalidCharacter) {
        tv::messageBox(*app, lines.empty() ? std::string() : lines.front(),
                       tv::mfError | tv::mfOKButton);
    } else {
        TClusterValueErrorDlg dlg(lines);
        app->execView(dlg);
    }
    return false;
}

void TChangeValues::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::KeyDown &&
        (event.key.code == tv::kbUp || event.key.code == tv::kbDown))
        selectNext(event.key.code == tv::kbUp);
    // The check runs only for OK, so Esc leaves without it. A refused OK is cleared and the dialog
    // stays open with the texts as typed.
    if (event.what == tv::EventType::Command && event.command == tv::cmOK && !VerifyValues()) {
        event.clear();
        return;
    }
    tv::Dialog::handleEvent(event);
}

} // namespace tolv::app
