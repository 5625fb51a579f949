/*
 * Drives the regulation calculation as a sequence of modal steps, with a header window that gains
 * text as choices are made. execute() leaves the computing to the engine, which works on the
 * shared state_, and shows the results in tables and dialogs. It tells ServeHeader when to create,
 * extend, hide or show the header. Header texts are built from what state_ holds at that moment,
 * so an engine step has to come before the header call that reports it.
 */
#include "app/runs/regulation.h"

#include <algorithm>
#include <memory>

#include "app/dialogs/converter_sets.h"
#include "app/dialogs/regulation_axis.h"
#include "app/dialogs/value.h"
#include "app/runs/final_choice.h"
#include "app/runs/run_header.h"
#include "app/views/control_table.h"
#include "app/views/result_table.h"
#include "engine/model_range.h"
#include "engine/regulation.h"
#include "engine/regulation_table.h"
#include "text/catalogue.h"
#include "tv/application.h"

namespace tolv::app {

namespace {

namespace texts = engine::regulation;

// Serves one run: the references are to the caller's objects, while the header window is owned
// here and so cannot outlast the run.
class RegulationRun {
public:
    explicit RegulationRun(RunContext& run) : run_(run), state_(run.state), header_(run.app) {}

    void execute();

private:
    void ServeHeader(int Number);
    // Widens the window to the longest line so far (it never narrows) and gives it
    // `rows` text rows.
    void fitHeader(const std::string& line, int rows);
    tv::Command showTable(const std::vector<std::string>& notes = {});

    RunContext& run_;
    engine::State& state_;
    RunHeader header_;
    int minwinlen = 0;
};

void RegulationRun::fitHeader(const std::string& line, int rows) {
    minwinlen = std::max(minwinlen, static_cast<int>(line.size()));
    // The right edge leaves four columns beyond the longest line and the bottom edge two rows
    // beyond the text: 60 characters with rows = 3 give Rect(1, 1, 65, 6), which is 64 columns by
    // 5 rows. size() counts bytes, so the width fits only texts with one byte per column.
    header_.setBounds(tv::Rect(1, 1, minwinlen + 5, 3 + rows));
}

void RegulationRun::ServeHeader(int Number) {
    const auto& f = state_.factors;
    const auto& p = state_.params;
    switch (Number) {
    case texts::shStart: {
        std::string t2 = texts::headerCurrentsLine(state_.work.Igr, p.Ip, f.Im);
        std::string t1 = texts::headerTitleLine();
        // Assigned rather than widened, so a new header starts from its own two lines. The bottom
        // edge 5 below is what fitHeader gives for two rows.
        minwinlen = static_cast<int>(std::max(t1.size(), t2.size()));
        header_.create(tv::Rect(1, 1, minwinlen + 5, 5), true);
        header_.setLine(2, t2);
        header_.setLine(1, t1);
        header_.show();
        return;
    }
    case texts::shAddIdz: {
        std::string t2 = texts::headerAllCurrentsLine(state_.run.Idz, state_.work.Igr, p.Ip, f.Im);
        fitHeader(t2, 2);
        header_.setLine(2, t2);
        // The title is centred again in the new width.
        header_.hideLine(1);
        header_.setLine(1, texts::headerTitleLine());
        return;
    }
    case texts::shWithArgument: {
        std::string t3 = texts::headerArgumentLine(state_.run.GraphSelect.sub.adjust());
        fitHeader(t3, 3);
        header_.setLine(3, t3);
        return;
    }
    case texts::shAddComplect: {
        std::string t4 = texts::headerComplectLine(state_.run.Reverse);
        fitHeader(t4, 4);
        header_.setLine(4, t4);
        return;
    }
    case texts::shShow:
        header_.show();
        return;
    case texts::shHide:
        header_.hide();
        return;
    case texts::shDelete:
        header_.destroy();
        return;
    default:
        return;
    }
}

tv::Command RegulationRun::showTable(const std::vector<std::string>& notes) {
    TTableCharacteristic viewer(tv::Rect(2, 2, 77, 22), state_.table, run_.printer, notes);
    return run_.app.execView(viewer);
}

void RegulationRun::execute() {
    if (engine::prepareRegulationRun(state_) == engine::Outcome::invalid) {
        // The header is not created yet, so the table viewer alone reports the invalid outcome.
        showTable();
        return;
    }
    ServeHeader(texts::shStart);

    {
        const engine::ValueRange range = engine::regulationCurrentRange(state_.factors);
        TChangeValue dialog(tv::Rect(20, 10, 60, 20), texts::currentDialogTitle(),
                            texts::currentDialogDescription(), range.MinVal, range.MaxVal,
                            texts::kCurrentInputLength, text::text(text::TextId::a));
        tv::DataRecord data{texts::currentStartText(state_.run.Idz, range.MinVal, range.MaxVal)};
        // Any ending but OK leaves the run before the typed text reaches the engine.
        if (run_.app.execView(dialog, &data) != tv::cmOK) return;
        engine::takeRegulationCurrent(state_, std::get<std::string>(data.at(0)));
    }
    ServeHeader(texts::shAddIdz);
    engine::setRegulationCurrents(state_);

    for (int a = 1; a <= 4; ++a) {
        engine::Outcome outcome = engine::computeRegulationCurve(state_, a);
        ServeHeader(texts::shHide);
        // The table is shown before the outcome is tested, so an invalid curve still appears with
        // its notes and then ends the run, even if the viewer was not cancelled.
        if (showTable(curveNotes(state_, a, outcome)) == tv::cmCancel ||
            outcome == engine::Outcome::invalid)
            return;
        ServeHeader(texts::shShow);
    }

    engine::startGraphChoice(state_);
    {
        TKindAdjustShedule dialog(tv::Rect(5, 10, 75, 20), state_.run.GraphSelect);
        if (run_.app.execView(dialog) == tv::cmCancel) return;
    }
    ServeHeader(texts::shWithArgument);

    // Only a graph against the control voltage goes through these tables and the converter
    // question; for another choice the header stays at three rows and the final selection follows
    // directly.
    if (state_.run.GraphSelect.sub == engine::gsAdjustFromVoltage) {
        ServeHeader(texts::shHide);
        for (int a = 1; a <= 4; ++a) {
            engine::writeControlVoltages(state_, a);
            TTableConform table(state_, a);
            if (run_.app.execView(table) != tv::cmOK) return;
        }
        ServeHeader(texts::shShow);
        {
            TWhatComplect dialog(state_.run.Reverse);
            if (run_.app.execView(dialog) != tv::cmOK) return;
        }
        ServeHeader(texts::shAddComplect);
    }

    executeFinalSelect(run_, state_.run.GraphSelect);
}

} // namespace

void runRegulation(RunContext& run) {
    RegulationRun(run).execute();
}

} // namespace tolv::app
