/*
 * Runs the energy characteristics from the mode list to the final selection. execute picks the
 * mode and hands over to fixedCurrent or curves; both work on the shared engine state, whose table
 * the engine fills and showTable displays. Either one returning false ends the run before the
 * final selection. The header window follows the steps through numbered commands, and the wait
 * window covers the computation of curves.
 */
#include "app/runs/energy.h"

#include <memory>
#include <vector>

#include "app/dialogs/energy_mode.h"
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
#include "engine/energy.h"
#include "engine/given_values.h"
#include "engine/model_range.h"
#include "tv/application.h"

namespace tolv::app {

namespace {

using engine::EnergyMode;

// Lives for one run: its two windows are members, so each early return in the steps leaves the
// clean-up to the destruction of this object.
class EnergyRun {
public:
    explicit EnergyRun(RunContext& run)
        : run_(run), state_(run.state), wait_(run.app), header_(run.app) {}

    void execute();

private:
    // The engine turns a step number and the run's current values into a header command. Values
    // the header is to reflect must therefore be stored in state_.run before the call.
    void ServeHeader(int number) { header_.apply(engine::energyHeaderCommand(number, state_.run)); }
    bool VoltageOrCorner();
    bool givenValues(const tv::Rect& bounds);
    tv::Command showTable(const tv::Rect& bounds, const std::vector<std::string>& notes = {});
    bool curves(EnergyMode mode);
    bool fixedCurrent();

    RunContext& run_;
    engine::State& state_;
    FrontWindow wait_;
    RunHeader header_;
};

// Stores the chosen kind in the state, where curves later reads it as WhatGiven to decide on the
// angle table. Any command other than the two kinds counts as a cancel and leaves the kind as it
// was.
bool EnergyRun::VoltageOrCorner() {
    tv::Command kind;
    {
        TKindCalcOut dialog(tv::Rect(20, 10, 60, 18));
        kind = run_.app.execView(dialog);
    }
    if (kind != cmGivenVoltage && kind != cmGivenCorner) return false;
    engine::chooseGivenKind(state_,
                            kind == cmGivenVoltage ? engine::kGivenVoltages : engine::kGivenAngles);
    return true;
}

// The record is filled from the run, edited in the dialog and taken back only after OK. A cancel
// skips take, so the edited record is dropped.
bool EnergyRun::givenValues(const tv::Rect& bounds) {
    TChangeValues dialog(bounds, state_);
    tv::DataRecord data = TChangeValues::record(state_.run);
    if (run_.app.execView(dialog, &data) != tv::cmOK) return false;
    TChangeValues::take(data, state_.run);
    return true;
}

// The viewer reads the shared table in the state, so each table has to be shown before the next
// curve is computed.
tv::Command EnergyRun::showTable(const tv::Rect& bounds, const std::vector<std::string>& notes) {
    TTableCharacteristic viewer(bounds, state_.table, run_.printer, notes);
    return run_.app.execView(viewer);
}

// Serves modes 0 and 1. The questions come first, and each refusal returns false; then every curve
// is computed and shown in turn. True means that the loop reached its end, even if some curves
// were skipped.
bool EnergyRun::curves(EnergyMode mode) {
    const int Foc = static_cast<int>(mode);
    if (!VoltageOrCorner()) return false;
    engine::writeEnergyFrame(state_, mode);
    if (mode == EnergyMode::kpdFromCurrent) {
        ServeHeader(engine::shKPDNo2);
        auto howValues = askCount(run_, tv::Rect(20, 10, 60, 18), engine::energyValueCountPrompt(),
                                  1, engine::kMaxGivenValues, state_.run.HowValues);
        if (!howValues) return false;
        // Has to be stored before the values dialog, whose height depends on it: 3 values give a
        // bottom edge of 18.
        state_.run.HowValues = static_cast<std::uint8_t>(*howValues);
    }
    // Each mode has its own block of header numbers: mode 0 uses 11 and 12 here, mode 1 uses 21
    // and 22.
    ServeHeader(Foc * 10 + 11);
    if (!givenValues(tv::Rect(20, 8, 60, 15 + state_.run.HowValues))) return false;
    ServeHeader(Foc * 10 + 12);
    engine::takeGivenValues(state_.run);
    auto howPoints = askCount(run_, tv::Rect(20, 10, 60, 17), engine::energyPointCountPrompt(), 4,
                              25, state_.run.HowPoints);
    if (!howPoints) return false;
    state_.run.HowPoints = static_cast<std::uint8_t>(*howPoints);
    // The angle table is called only for given voltages; with given angles the left side is false
    // and no window appears.
    if (state_.run.WhatGiven == engine::kGivenVoltages && CallTableConform(run_) != tv::cmOK)
        return false;

    const tv::Rect viewer =
        mode == EnergyMode::allFromCurrent ? tv::Rect(2, 1, 78, 22) : tv::Rect(10, 1, 70, 22);
    for (int a = 1; a <= state_.run.HowValues; ++a) {
        wait_.show();
        run_.app.redraw(); // nothing is drawn while the curve is computed
        engine::Outcome outcome = engine::computeEnergyCurve(state_, mode, a);
        // A skipped curve gets no table. The next pass shows the wait window again, and after the
        // last curve execute hides it.
        if (outcome == engine::Outcome::skipped) continue; // the wait window stays
        wait_.hide();
        ServeHeader(engine::shHide);
        showTable(viewer, curveNotes(state_, a, outcome)); // whatever closes it leads on
        // The table with its notes is shown before this test, so the user sees the invalid curve
        // before the run ends.
        if (outcome == engine::Outcome::invalid) return false;
    }
    return true;
}

// Serves mode 2, with one sweep instead of a loop over curves and without the wait window. If the
// preparation is invalid, the table is shown at once and no current is asked for.
bool EnergyRun::fixedCurrent() {
    ServeHeader(engine::shCharFromUNo2);
    engine::writeEnergyFrame(state_, EnergyMode::allFromVoltage);
    if (engine::prepareFixedCurrent(state_) == engine::Outcome::invalid) {
        ServeHeader(engine::shHide);
        showTable(tv::Rect(2, 1, 78, 22));
        return false;
    }
    if (!givenValues(tv::Rect(20, 8, 60, 17))) return false;
    ServeHeader(engine::shHide);
    engine::takeGivenValues(state_.run);
    engine::Outcome outcome = engine::computeFixedCurrentSweep(state_);
    showTable(tv::Rect(2, 1, 78, 22), curveNotes(state_, 1, outcome));
    return outcome != engine::Outcome::invalid;
}

void EnergyRun::execute() {
    wait_.adopt(std::make_unique<TWinWait>(tv::Rect(10, 10, 70, 17)));
    ServeHeader(engine::shStart);

    int Foc = 0;
    {
        auto texts = engine::energyModeTexts();
        std::vector<std::string> MyStrColl(texts.begin(), texts.end());
        TKindCalcPower dialog(tv::Rect(5, 5, 75, 15));
        // The record holds a pointer to the list of texts, so MyStrColl must live until the dialog
        // has closed and the focused index has been read.
        tv::DataRecord rc{tv::ListBoxData{&MyStrColl, 0}};
        if (run_.app.execView(dialog, &rc) != tv::cmOK) return;
        Foc = std::get<tv::ListBoxData>(rc.at(0)).focused;
    }
    // Keeps a focused index outside the three modes from being cast to EnergyMode.
    if (Foc < 0 || Foc > 2) return;
    const auto mode = static_cast<EnergyMode>(Foc);
    engine::prepareEnergyRun(state_);
    // Modes 0, 1 and 2 give header numbers 2, 3 and 4.
    ServeHeader(Foc + 2);

    const bool done = mode == EnergyMode::allFromVoltage ? fixedCurrent() : curves(mode);
    if (!done) return;

    // A skipped last curve would leave the wait window over the source data of
    // the final selection; nothing is computed any more, so it goes now.
    wait_.hide();
    ServeHeader(engine::shShow);
    // Comes before GraphSelect is read for the final selection, so that whatever the engine
    // settles here for the mode is in place.
    engine::finishEnergyRun(state_, mode);
    executeFinalSelect(run_, state_.run.GraphSelect);
}

} // namespace

// The temporary object is destroyed at the end of the statement, and the header and wait windows
// with it.
void runEnergy(RunContext& run) {
    EnergyRun(run).execute();
}

} // namespace tolv::app
