/*
 * Turns a finished run into a list of report blocks and passes them to the PDF renderer. Source
 * data, parameters, given values and tables become lines of text; the graph goes along as a
 * pointer to its drawing. Table text is measured and padded in code page 866, where a character is
 * one byte, and converted to UTF-8 only when a line is complete. The helpers only read the run and
 * the state.
 */
#include "cli/report_writer.h"

#include <cstdio>

#include "engine/given_values.h"
#include "engine/param_table.h"
#include "engine/source_data.h"
#include "text/catalogue.h"
#include "text/cp866.h"

namespace tolv::cli {

using Block = draw::ReportBlock;
using Kind = draw::ReportBlock::Kind;

using namespace text::literals;

namespace {

// A catalogue text in the report's UTF-8.
std::string utf8(std::string_view cp866) {
    return text::cp866ToUtf8(cp866);
}

// A run code other than these three becomes the title as it stands.
std::string runTitle(const RunOutput& run) {
    if (run.run == "out") return utf8("Внешние и ограничительные характеристики"_tr);
    if (run.run == "energy") return utf8("Энергетические характеристики"_tr);
    if (run.run == "regul") return utf8("Регулировочные характеристики"_tr);
    return run.run;
}

std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The values 100 and 87.5 give "100; 87.5"; an empty list gives an empty text.
std::string joined(const std::vector<double>& values) {
    std::string text;
    for (double v : values) text += (text.empty() ? "" : "; ") + numberText(v);
    return text;
}

// Pads a code page 866 text with blanks to `width` characters.
std::string padded(std::string text, std::size_t width) {
    // Only ever lengthens: a text wider than its column stays whole and pushes the following
    // columns right. It counts bytes, so UTF-8 text, with two bytes to a Cyrillic letter, would
    // come out misaligned.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Whether a table line is one of its boxed rows or rulers (it starts with a
// box-drawing character) rather than a caption.
bool boxedLine(const std::string& utf8) {
    // Leading blanks are skipped, so an indented box still counts; a line of blanks alone is not
    // boxed.
    const auto first = utf8.find_first_not_of(' ');
    // U+2500 ... U+257F are E2 94 80 ... E2 95 BF in UTF-8.
    return first != std::string::npos && utf8.size() >= first + 2 &&
           static_cast<unsigned char>(utf8[first]) == 0xE2 &&
           (static_cast<unsigned char>(utf8[first + 1]) == 0x94 ||
            static_cast<unsigned char>(utf8[first + 1]) == 0x95);
}

// The lines in UTF-8 as monospaced blocks, one a table: a caption after a boxed line
// starts the next one, so that a page break falls between tables where it can.
std::vector<Block> tableBlocks(const std::vector<std::string>& cp866Lines) {
    std::vector<Block> blocks;
    bool previousBoxed = false;
    for (const std::string& line : cp866Lines) {
        std::string utf8 = text::cp866ToUtf8(line);
        const bool boxed = boxedLine(utf8);
        // For the lines caption, ruler, row, ruler, caption, the first opens a block and the
        // second caption opens another, as it follows a boxed line. Several caption lines in a row
        // stay together with the table below them.
        if (blocks.empty() || (previousBoxed && !boxed))
            blocks.push_back({Kind::monospace, {}, nullptr});
        blocks.back().lines.push_back(std::move(utf8));
        previousBoxed = boxed;
    }
    return blocks;
}

std::vector<std::string> sourceDataLines(const engine::State& state) {
    engine::SourceData sheet;
    engine::PrepareSourceData(sheet, state.params, state.run.GraphSelect, false);
    std::vector<std::string> lines;
    // Every line the final selection shows, the continuations of broken lines too.
    for (int k = 1; k <= 10; ++k)
        if (!sheet[k].empty()) lines.push_back(text::cp866ToUtf8(sheet[k]));
    return lines;
}

// The title of a group row, without its rulers ("Параметры вентилей").
std::string groupTitle(const std::string& cp866) {
    constexpr char kRule = '\xC4'; // the horizontal box-drawing line in code page 866
    // Strips blanks and rulers from both ends only, so the blanks between the words of a title
    // remain. A row made of nothing else gives an empty title.
    const auto first = cp866.find_first_not_of(std::string(" ") + kRule);
    if (first == std::string::npos) return {};
    const auto last = cp866.find_last_not_of(std::string(" ") + kRule);
    return cp866.substr(first, last - first + 1);
}

// The parameter table as the parameter dialog lists it: name, symbol, value text, unit,
// under column headings; a group's title stands whole in a ruler across the table.
std::vector<std::string> parameterTableLines(const engine::State& state) {
    constexpr std::size_t kSymbolWidth = 9, kValueWidth = 10, kUnitWidth = 4;
    std::size_t nameWidth = 0;
    // The widest name sets the first column. All rows are measured, group rows with their rulers
    // included, so that no name overruns it.
    for (int i = 0; i < state.MyColl.count(); ++i)
        nameWidth = std::max(nameWidth, state.MyColl.at(i).Name.size());
    // The full table width, which the group rulers are filled up to: a longest name of 40
    // characters gives 40 + 2 + 9 + 10 + 4 = 65.
    const std::size_t width = nameWidth + 2 + kSymbolWidth + kValueWidth + kUnitWidth;
    std::vector<std::string> lines;
    lines.push_back(text::cp866ToUtf8(padded(std::string("Параметр"_tr), nameWidth + 2) +
                                      padded(std::string("Обозн."_tr), kSymbolWidth) +
                                      padded(std::string("Значение"_tr), kValueWidth) +
                                      std::string("Ед."_tr)));
    for (int i = 0; i < state.MyColl.count(); ++i) {
        const engine::TParamStr& row = state.MyColl.at(i);
        if (row.Flag == engine::kBlankRowFlag) continue;
        if (row.Flag == engine::kGroupRowFlag) {
            // Three ruler characters, a blank, the title and a blank, then more ruler up to the
            // table's width. An 18-character title takes 23, so 42 are added at width 65. The
            // filling must come before the conversion, which changes the byte count.
            std::string ruler = std::string(3, '\xC4') + " " + groupTitle(row.Name) + " ";
            if (ruler.size() < width) ruler.append(width - ruler.size(), '\xC4');
            lines.push_back(text::cp866ToUtf8(ruler));
            continue;
        }
        // A row with neither symbol nor value shows its name alone. Trailing blanks are cut from
        // every parameter row, also those left by an empty unit.
        std::string line = padded(row.Name, nameWidth + 2);
        if (!row.Abbrev.empty() || !row.Value.empty())
            line +=
                padded(row.Abbrev, kSymbolWidth) + padded(row.Value, kValueWidth) + row.Dimension;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(text::cp866ToUtf8(line));
    }
    return lines;
}

// Lists only what the run really has: mode, given values, curve currents and point count are each
// left out when absent.
std::vector<std::string> givenLines(const RunOutput& run, const engine::State& state) {
    std::vector<std::string> lines;
    if (run.mode) lines.push_back(utf8("Режим расчёта: "_tr) + std::to_string(*run.mode));
    if (!run.given.empty()) {
        // The state, not the run output, tells what the given numbers are; anything but voltages
        // or angles is labelled as a load current.
        switch (state.run.WhatGiven) {
        case engine::kGivenVoltages:
            lines.push_back(utf8("Заданные напряжения на нагрузке, В: "_tr) + joined(run.given));
            break;
        case engine::kGivenAngles:
            lines.push_back(utf8("Заданные углы управления, град: "_tr) + joined(run.given));
            break;
        default:
            lines.push_back(utf8("Заданный ток нагрузки, А: "_tr) + joined(run.given));
        }
    }
    // Gathers the "Id" value of each curve that has one, in curve order, into a single line.
    std::vector<double> currents;
    for (const CurveOutput& c : run.curves)
        for (const auto& [name, value] : c.values)
            if (name == "Id") currents.push_back(value);
    if (!currents.empty()) lines.push_back(utf8("Токи нагрузки кривых, А: "_tr) + joined(currents));
    if (run.howPoints) lines.push_back(utf8("Число точек: "_tr) + std::to_string(*run.howPoints));
    // Keeps the section under its heading from being empty.
    if (lines.empty()) lines.push_back(utf8("Расчёт без заданных значений."_tr));
    return lines;
}

} // namespace

// Fixes the order of the report's sections. The picture block keeps the `graph` pointer, so the
// drawing must outlive the blocks.
std::vector<Block> reportBlocks(const RunOutput& run, const engine::State& state,
                                const draw::Drawing* graph, const draw::DocumentInfo& info) {
    std::vector<Block> blocks;
    blocks.push_back({Kind::title,
                      {info.creator + std::string(" — расчётный отчёт"_tr), runTitle(run)},
                      nullptr});
    std::string date = info.date;
    // Turns YYYY-MM-DDThh:mm into a date and a time parted by a blank. The length test guards
    // index 10, and a date without a time passes unchanged.
    if (date.size() > 10 && date[10] == 'T') date[10] = ' ';
    blocks.push_back(
        {Kind::text, {utf8("Дата: "_tr) + date, utf8("Команда: "_tr) + info.subject}, nullptr});

    blocks.push_back({Kind::heading, {utf8("Текущая информация"_tr)}, nullptr});
    blocks.push_back({Kind::monospace, sourceDataLines(state), nullptr});
    blocks.push_back({Kind::heading, {utf8("Параметры"_tr)}, nullptr});
    blocks.push_back({Kind::monospace, parameterTableLines(state), nullptr});

    blocks.push_back({Kind::heading, {utf8("Заданные значения"_tr)}, nullptr});
    blocks.push_back({Kind::text, givenLines(run, state), nullptr});

    blocks.push_back({Kind::heading, {utf8("Таблицы"_tr)}, nullptr});
    // Splits each group of lines on its own, so tables of different curves never share a block.
    auto addTables = [&blocks](const std::vector<std::string>& lines) {
        for (Block& b : tableBlocks(lines)) blocks.push_back(std::move(b));
    };
    addTables(run.before);
    for (const CurveOutput& c : run.curves) {
        addTables(c.tableLines);
        // The points outside the model's range, under their table.
        if (c.warnings.empty()) continue;
        // Warnings go into a text block of their own, ahead of the next curve's tables.
        Block notes{Kind::text, {}, nullptr};
        for (const std::string& note : c.warnings) notes.lines.push_back(text::cp866ToUtf8(note));
        blocks.push_back(std::move(notes));
    }
    addTables(run.after);

    if (graph != nullptr) {
        blocks.push_back({Kind::heading, {utf8("График"_tr)}, nullptr});
        blocks.push_back({Kind::picture, {}, graph});
    }
    return blocks;
}

os::Result<std::vector<std::uint8_t>> renderReport(const RunOutput& run, const engine::State& state,
                                                   const draw::Drawing* graph,
                                                   const draw::Palette& palette,
                                                   const draw::DocumentInfo& info) {
    // The last argument makes the page label from the page number and the page count, such as
    // "Страница 2 из 5".
    return draw::renderPdfReport(reportBlocks(run, state, graph, info), palette, info,
                                 [](int page, int pages) {
                                     return utf8("Страница "_tr) + std::to_string(page) +
                                            utf8(" из "_tr) + std::to_string(pages);
                                 });
}

} // namespace tolv::cli
