/*
 * Collects the text of a help topic and shows it in a modal window. helpLines picks a catalogue
 * text and splits it into lines; for the parameter dialog it adds two lines for each parameter row
 * of the default table. showHelpWindow moves the result into a THelpWindow, whose list box scrolls
 * through it.
 */
#include "app/views/help.h"

#include <memory>

#include "app/widgets/centred_button.h"
#include "app/widgets/unit_range_text.h"
#include "engine/param_table.h"
#include "engine/parameter_set.h"
#include "engine/value_text.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/dialog.h"
#include "tv/list_box.h"
#include "tv/scroll_bar.h"
#include "tv/texts.h"

namespace tolv::app {

using namespace text::literals;

namespace {

// The piece after the last newline is pushed even when it is empty: "a\nb" gives two lines, "a\n"
// gives "a" and an empty line, and an empty text gives one empty line.
void appendLines(std::vector<std::string>& lines, std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
}

// Only trailing spaces go; leading ones stay.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Two lines a parameter: its name, then symbol, unit, range and default, from the
// default table and the accepted ranges the dialog checks.
void appendParameters(std::vector<std::string>& lines) {
    engine::TMyColl table;
    engine::FillParamsStr(table);
    for (int row = 0; row < table.count(); ++row) {
        const engine::TParamStr& r = table.at(row);
        // Rows with another flag are skipped but still counted in `row`, since rangeOfRow takes
        // the index in the whole table, not the number of the parameter.
        if (r.Flag != engine::kParameterRowFlag) continue;
        const auto range = engine::rangeOfRow(row);
        lines.push_back(" " + trimmed(r.Name));
        std::string unit = trimmed(r.Dimension);
        if (unit.empty()) unit = "без единицы"_tr;
        std::string detail = "     " + trimmed(r.Abbrev) + ", " + unit;
        // The unit is already in `detail`, so an empty one is passed here and the call returns the
        // range alone.
        if (range) detail += ", " + unitAndRangeText("", range->MinVal, range->MaxVal);
        detail += std::string(", по умолчанию "_tr) + trimmed(r.Value);
        lines.push_back(detail);
    }
}

// Owns the lines it shows: the list box gets the address of lines_, not the constructor's
// argument, so the vector has to stay in place while the list uses it.
class THelpWindow : public tv::Dialog {
public:
    explicit THelpWindow(std::vector<std::string> lines)
        : tv::Dialog(tv::Rect(0, 1, 80, 24), std::string(tv::texts::kHelp())),
          lines_(std::move(lines)) {
        auto* bar = insert(std::make_unique<tv::ScrollBar>(tv::Rect(78, 2, 79, 19)));
        auto* list = insert(std::make_unique<tv::ListBox>(tv::Rect(1, 2, 78, 19), bar));
        list->setList(&lines_);
        insert(std::make_unique<TMyButton>(20, 6, std::string(tv::texts::kOK()), tv::cmOK,
                                           tv::Button::bfDefault));
        list->focus();
    }

private:
    std::vector<std::string> lines_;
};

} // namespace

std::vector<std::string> helpLines(int topic) {
    std::vector<std::string> lines;
    switch (topic) {
    case hcParameters:
        appendLines(lines, text::text(text::TextId::help_parameters));
        appendParameters(lines);
        break;
    case hcRun:
        appendLines(lines, text::text(text::TextId::help_run));
        break;
    case hcTable:
        appendLines(lines, text::text(text::TextId::help_table));
        break;
    case hcFinal:
        appendLines(lines, text::text(text::TextId::help_final));
        break;
    // hcDesktop and every number without a case of its own end here, so an unknown topic still
    // gives a text.
    default:
        appendLines(lines, text::text(text::TextId::help_desktop));
    }
    return lines;
}

void showHelpWindow(tv::Application& app, int topic) {
    THelpWindow window(helpLines(topic));
    // Inserted into the application itself, it is in front of the run's header and
    // wait windows too, which stand in front of every dialog on the desktop.
    tv::Group& screen = app;
    // The window can be a local variable because execView runs it modally and returns only when it
    // has been closed.
    screen.execView(window);
}

} // namespace tolv::app
