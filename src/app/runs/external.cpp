/*
 * Runs the external characteristics as one straight sequence: questions, one table per curve,
 * final selection. Each answer is stored in the shared engine state before the step that depends
 * on it, and the header window grows by a line as answers come in. Every refusal is a plain
 * return, with the two window objects cleaning up after themselves.
 */
#include "app/runs/external.h"

#include <memory>

#include "app/dialogs/given_kind.h"
#include "app/dialogs/run_commands.h"
#include "app/dialogs/values.h"
#include "app/runs/angle_table.h"
#include "app/runs/ask_count.h"
#include "app/runs/final_choice.h"
#include "app/runs/run_header.h"
#include "app/views/result_table.h"
#include "app/views/wait_window.h"
#include "app/widgets/front_window.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/model_range.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"

namespace tolv::app {

using namespace tolv::text::literals;

namespace {

// Copies a catalogue text into a string of its own, so that it can be joined with + and used in
// conditional expressions.
std::string s(std::string_view v) {
    return std::string(v);
}

// A count of 1 takes the first ending, \" ЗНАЧЕНИЯ :\"; any other count, such as 5, takes \"
// ЗНАЧЕНИЙ :\".
std::string valuesCountLine(int howValues) {
    return s("ДЛЯ "_tr) + std::to_string(howValues) +
           (howValues == 1 ? s(" ЗНАЧЕНИЯ :"_tr) : s(" ЗНАЧЕНИЙ :"_tr));
}

} // namespace

void runExternal(RunContext& run) {
    engine::State& state = run.state;
    engine::CalculateFactors(state);

    // Both windows leave the screen with these objects, on every way out.
    FrontWindow wait(run.app);
    // The window is only handed over here; it is shown for each curve in the loop below.
    wait.adopt(std::make_unique<TWinWait>(tv::Rect(10, 10, 70, 17)));
    RunHeader header(run.app);
    header.create(tv::Rect(10, 1, 70, 4));
    header.setLine(1, s("РАСЧЕТ ВНЕШНИХ И ОГРАНИЧИТЕЛЬНЫХ ХАРАКТЕРИСТИК"_tr));
    header.show();

    tv::Command kind;
    {
        TKindCalcOut dialog(tv::Rect(20, 10, 60, 18));
        kind = run.app.execView(dialog);
    }
    // Any other closing command, Cancel included, ends the run before the given kind is changed.
    if (kind != cmGivenVoltage && kind != cmGivenCorner) return;
    const bool voltages = kind == cmGivenVoltage;
    engine::chooseGivenKind(state, voltages ? engine::kGivenVoltages : engine::kGivenAngles);
    header.grow();
    header.setLine(2, voltages ? s("ПРИ ЗАДАННОМ НАПРЯЖЕНИИ НА НАГРУЗКЕ"_tr)
                               : s("ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ"_tr));

    auto howValues = askCount(run, tv::Rect(20, 7, 60, 16), s("Сколько значений взять ?"_tr), 1,
                              engine::kMaxGivenValues, state.run.HowValues);
    if (!howValues) return;
    // The cast loses nothing of the accepted count, which askCount keeps between 1 and
    // kMaxGivenValues.
    state.run.HowValues = static_cast<std::uint8_t>(*howValues);
    header.grow();
    header.setLine(3, valuesCountLine(*howValues));

    {
        // One more row per value: 4 values give a bottom edge of 20, a height of 12.
        TChangeValues dialog(tv::Rect(20, 8, 60, 16 + *howValues), state);
        tv::DataRecord data = TChangeValues::record(state.run);
        if (run.app.execView(dialog, &data) != tv::cmOK) return;
        TChangeValues::take(data, state.run);
    }
    header.grow();
    // Reads the values from state.run, so it has to follow take above.
    header.setLine(4, engine::givenValuesLine(state.run));
    engine::takeGivenValues(state.run);

    auto howPoints = askCount(run, tv::Rect(20, 15, 60, 22), s("Сколько точек расчитывать ?"_tr), 4,
                              25, state.run.HowPoints);
    if (!howPoints) return;
    state.run.HowPoints = static_cast<std::uint8_t>(*howPoints);

    if (voltages && CallTableConform(run) != tv::cmOK) return;

    // Written once, before the loop, because all curves of the run use the same table frame.
    engine::writeExternalTableFrame(state.table);
    for (int k = 1; k <= state.run.HowValues; ++k) {
        wait.show();
        run.app.redraw(); // nothing is drawn while the curve is computed
        engine::Outcome outcome = engine::computeExternalCurve(state, k);
        wait.hide();
        // The table covers the header's place, so the header goes before the viewer opens. It
        // stays hidden between curves and returns only for the final selection.
        header.hide();
        tv::Command how;
        {
            TTableCharacteristic viewer(tv::Rect(1, 1, 78, 22), state.table, run.printer,
                                        curveNotes(state, k, outcome));
            how = run.app.execView(viewer);
        }
        // Unlike in the energy run, Cancel on a table ends the whole run here. An invalid curve
        // also ends it, but only after its table and notes have been seen.
        if (how == tv::cmCancel || outcome == engine::Outcome::invalid) return;
    }

    header.show();
    // Only main is set; sub keeps the value it had.
    state.run.GraphSelect.main = engine::gsOut;
    executeFinalSelect(run, state.run.GraphSelect);
}

} // namespace tolv::app
