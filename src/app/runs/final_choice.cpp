/*
 * Ends a run with the source-data sheet and a choice of graph, printing or leaving. TFinalSelect
 * handles printing itself and stays open, while the graph command closes it. executeFinalSelect
 * then gives up the text screen, calls the run's graph function and takes the screen back,
 * reporting a failure only once the text screen is usable again.
 */
#include "app/runs/final_choice.h"

#include "app/views/help.h"

#include <memory>

#include "app/dialogs/run_commands.h"
#include "app/printing/source_data_printout.h"
#include "app/widgets/centred_button.h"
#include "app/widgets/centred_text.h"
#include "text/catalogue.h"
#include "text/cp866.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/desktop.h"
#include "tv/message_box.h"
#include "tv/static_text.h"

namespace tolv::app {

using namespace tolv::text::literals;

namespace {
// Checked against the engine's own text width at compile time, so a change on one side alone does
// not build.
constexpr int kSheetWidth = 65;
}

TFinalSelect::TFinalSelect(const tv::Rect& bounds, engine::TGraphSelect WhereGraphFS,
                           RunContext& run)
    : tv::Dialog(bounds, ""), where_(WhereGraphFS), run_(run) {
    setHelpContext(hcFinal);
    engine::PrepareSourceData(sheet_, run.state.params, where_, false);
    insert(std::make_unique<TMyStaticText>(1, std::string("Текущая информация"_tr)));
    // The sheet's lines fit the width; a broken line pushes the lines below it
    // down, up to row 11 above the buttons.
    static_assert(kSheetWidth == engine::kSourceTextWidth);
    for (int k = 1; k <= 10; ++k) {
        std::string line = sheet_[k].substr(0, kSheetWidth);
        insert(std::make_unique<tv::StaticText>(tv::Rect(1, k + 1, 66, k + 2), line));
    }
    auto* graphs = insert(std::make_unique<tv::Button>(tv::Rect(2, 12, 15, 14),
                                                       std::string("~Г~рафики"_tr), cmSchedules));
    insert(std::make_unique<TMyButton>(12, 9, std::string("Печать"_tr), cmPrint,
                                       tv::Button::bfNormal));
    insert(std::make_unique<tv::Button>(tv::Rect(53, 12, 66, 14), std::string("Отмена"_tr),
                                        tv::cmCancel));
    // Graphs is the first choice on opening, although other buttons were inserted after it.
    graphs->focus();
}

void TFinalSelect::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::KeyDown) {
        if (event.key.code == tv::kbRight) selectNext(false);
        if (event.key.code == tv::kbLeft) selectNext(true);
    }
    if (event.what == tv::EventType::Command) {
        if (event.command == cmSchedules) {
            // Closes the dialog with the command itself as the result, which executeFinalSelect
            // tests for.
            endModal(cmSchedules);
            event.clear();
            return;
        }
        if (event.command == cmPrint) {
            event.clear();
            // Counts the times the user answered Yes, not successful printouts: PrintSourceData
            // returns true whatever became of the lines.
            if (PrintSourceData(run_.app, run_.state.params, where_, run_.printer)) ++prints_;
            return;
        }
    }
    tv::Dialog::handleEvent(event);
}

tv::Command executeFinalSelect(RunContext& run, engine::TGraphSelect select) {
    tv::Command how;
    {
        // The inner block destroys the dialog before the screen is handed over, so it is no longer
        // there when the text screen is redrawn.
        TFinalSelect dialog(tv::Rect(6, 7, 74, 22), select, run);
        how = run.app.execView(dialog);
    }
    if (how != cmSchedules) return how;
    // The text reported when the run has no graph function. It is turned into UTF-8 because the
    // message below converts every reason back to code page 866.
    std::string error = text::cp866ToUtf8("не задан"_tr);
    bool shown = false;
    run.app.suspend();
    if (run.graphs) {
        const auto opened = run.graphs(run.state, select);
        shown = opened.ok();
        if (!opened) error = opened.why();
    }
    // Reached on success and on failure alike, and before the error box, which needs the text
    // screen.
    run.app.resume();
    if (!shown) {
        std::string text = "\x03";
        text += "Графический экран не открывается:"_tr;
        text += "\r\x03";
        text += text::utf8ToCp866(error);
        tv::Rect d = run.app.desktop()->extent();
        const int w = 64, h = 10;
        // Centres the box on the desktop: with a width of 80, x is (80 - 64) / 2 = 8.
        int x = (d.width() - w) / 2, y = (d.height() - h) / 2;
        tv::messageBoxRect(run.app, tv::Rect(x, y, x + w, y + h), text,
                           tv::mfError | tv::mfOKButton);
    }
    // Still cmSchedules when the graph could not be opened; the caller learns the user's choice,
    // not the outcome.
    return how;
}

} // namespace tolv::app
