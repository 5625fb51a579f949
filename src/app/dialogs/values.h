#pragma once
// The values dialog of the external and energy runs: one input line (8 characters)
// per given value with its label, and "~В~вод". Its data record is the texts
// Znachs[1 ... HowValues]. On "~В~вод" the texts are checked line by line; the first
// fault is reported (an error box for a text that is no number, the range dialog for
// a value out of range) and the dialog stays open. When all pass, the values are
// stored in zna sorted into descending order and written back normalised ("30",
// "2.5", "-15"). Up and Down move between the lines.
//
//     TChangeValues dlg(tv::Rect(20, 8, 60, 16 + HowValues), state);
//     tv::DataRecord data = TChangeValues::record(state.run);
//     if (app.execView(dlg, &data) == tv::cmOK) TChangeValues::take(data, state.run);
#include <vector>

#include "engine/state.h"
#include "tv/dialog.h"
#include "tv/input_line.h"

namespace tolv::app {

class TChangeValues : public tv::Dialog {
public:
    // Sets Znachs[1 ... HowValues] from zna first (width 6, 2 decimals).
    TChangeValues(const tv::Rect& bounds, engine::State& state);

    void handleEvent(tv::Event& event) override;

    // The data record from Znachs, and Znachs from a returned record.
    static tv::DataRecord record(const engine::RunSettings& run);
    static void take(const tv::DataRecord& data, engine::RunSettings& run);

private:
    bool VerifyValues();

    engine::State& state_;
    std::vector<tv::InputLine*> lines_;
};

} // namespace tolv::app
