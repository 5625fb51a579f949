#pragma once
// The dialog that closes every run: "Текущая информация" with the source-data sheet,
// and "~Г~рафики" (the graph of the run), "Печать" (the sheet to the printer; the
// dialog stays open) and "Отмена". Left and Right move the focus.
//
//     executeFinalSelect(run, engine::TGraphSelect{engine::gsOut, {}});
#include "app/runs/run_context.h"
#include "engine/source_data.h"
#include "tv/dialog.h"

namespace tolv::app {

class TFinalSelect : public tv::Dialog {
public:
    TFinalSelect(const tv::Rect& bounds, engine::TGraphSelect WhereGraphFS, RunContext& run);

    void handleEvent(tv::Event& event) override;

    engine::TGraphSelect WhereGraph() const { return where_; }
    const engine::SourceData& SourceData() const { return sheet_; }
    int printCount() const { return prints_; }

private:
    engine::TGraphSelect where_;
    RunContext& run_;
    engine::SourceData sheet_;
    int prints_ = 0;
};

// Executes the dialog at (6, 7)-(74, 22). On "~Г~рафики" the dialog closes, the text
// screen is handed over, the plot of the selection runs until the user leaves it, and
// the text screen comes back with everything redrawn; a graph screen that cannot be
// opened is reported in an error box. Returns the closing command.
tv::Command executeFinalSelect(RunContext& run, engine::TGraphSelect select);

} // namespace tolv::app
