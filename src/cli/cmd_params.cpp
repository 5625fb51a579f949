// tolv params: every parameter of the set with its option name, the symbol the
// screens show, its meaning, unit, range and default, from the parameter table.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/json_writer.h"
#include "cli/quantities.h"
#include "cli/standard_output.h"
#include "engine/param_table.h"
#include "engine/parameter_set.h"
#include "engine/value_text.h"
#include "text/cp866.h"

namespace tolv::cli {

namespace {

// Lists the engine's parameter table as text, CSV or JSON from one common set of rows.
// parameterRows fills a fresh table, walks its row numbers and flattens each into a ParameterRow,
// and the three printers read nothing but these rows. The text table leaves out meaningRu, which
// CSV and JSON carry. The format string is shared by the option that writes it, the run that picks
// a printer by it and the reset that restores it.
struct ParameterRow {
    std::string name, symbol, meaning, meaningRu, unit, defaultText;
    double min = 0, max = 0, defaultValue = 0;
};

// Works on its own copy and strips only the space character, so tabs and inner spaces stay. A text
// of nothing but spaces is emptied by the first loop, and the second then stops at once.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    return text;
}

std::vector<ParameterRow> parameterRows() {
    engine::TMyColl table;
    engine::FillParamsStr(table);
    std::vector<ParameterRow> rows;
    for (int row : engine::kParameterRows) {
        const engine::TParamStr& r = table.at(row);
        ParameterRow p;
        p.name = std::string(engine::symbolOfRow(row));
        p.symbol = trimmed(text::cp866ToUtf8(r.Abbrev));
        p.meaningRu = trimmed(text::cp866ToUtf8(r.Name));
        // A name that quantityOf does not know keeps an empty meaning and unit, but its row is
        // still listed.
        if (const auto q = quantityOf(p.name)) {
            p.meaning = std::string(q->meaning);
            p.unit = std::string(q->unit);
        }
        const auto range = engine::rangeOfRow(row);
        p.min = range->MinVal;
        p.max = range->MaxVal;
        // The default is kept twice: as the table's own text for all three formats, and as a
        // number that JSON gives beside it.
        p.defaultText = trimmed(r.Value);
        p.defaultValue = table.GetRealValue(row);
        rows.push_back(std::move(p));
    }
    return rows;
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles each inner quote:
// a"b becomes "a""b".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Columns padded by their UTF-8 characters, not bytes.
std::string paddedUtf8(const std::string& text, std::size_t width) {
    // UTF-8 continuation bytes start with the bits 10, so the mask counts just the first byte of
    // each character: the two bytes D0 90 of one Cyrillic letter count as 1.
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    // The comparison keeps the unsigned subtraction from wrapping; a text as wide as its column or
    // wider is written whole, without padding.
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

void printTable(const std::vector<ParameterRow>& rows) {
    // The spacing of this header repeats the widths 5, 9, 6, 13, 13 and 9 used below, so the two
    // must change together.
    standardOutput() << "name symbol   unit  min          max          default  meaning\n";
    for (const ParameterRow& p : rows)
        standardOutput() << paddedUtf8(p.name, 5) << paddedUtf8(p.symbol, 9)
                         << paddedUtf8(p.unit, 6) << paddedUtf8(engine::formatBound(p.min), 13)
                         << paddedUtf8(engine::formatBound(p.max), 13)
                         << paddedUtf8(p.defaultText, 9) << p.meaning << "\n";
}

void printCsv(const std::vector<ParameterRow>& rows) {
    // The order here must match the fields written below, of which only the symbol and the two
    // meanings go through csvField.
    standardOutput() << "name,symbol,meaning,meaning_ru,unit,min,max,default\n";
    for (const ParameterRow& p : rows)
        standardOutput() << p.name << ',' << csvField(p.symbol) << ',' << csvField(p.meaning) << ','
                         << csvField(p.meaningRu) << ',' << p.unit << ','
                         << engine::formatBound(p.min) << ',' << engine::formatBound(p.max) << ','
                         << p.defaultText << "\n";
}

void printJson(const std::vector<ParameterRow>& rows) {
    std::string text;
    JsonWriter w(text, JsonWriter::Layout::indented);
    w.beginArray();
    for (const ParameterRow& p : rows) {
        w.beginObject();
        w.memberString("name", p.name);
        w.memberString("symbol", p.symbol);
        w.memberString("meaning", p.meaning);
        w.memberString("meaning_ru", p.meaningRu);
        w.memberString("unit", p.unit);
        w.member("min", p.min);
        w.member("max", p.max);
        w.member("default", p.defaultValue);
        w.memberString("default_text", p.defaultText);
        w.endObject();
    }
    w.endArray();
    standardOutput() << text << "\n";
}

} // namespace

Command addParamsCommand(CLI::App& parent) {
    // The reset assigns "table" itself, because resetTo would leave an empty string in place of
    // this default.
    auto format = std::make_shared<std::string>("table");
    CLI::App* app = parent.add_subcommand(
        "params", "the parameters: option name, screen symbol, meaning, unit, range, default");
    app->add_option("--format", *format, "table, csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    return {app,
            [format] {
                const std::vector<ParameterRow> rows = parameterRows();
                if (*format == "csv")
                    printCsv(rows);
                else if (*format == "json")
                    printJson(rows);
                else
                    printTable(rows);
                return kExitDone;
            },
            [format] { *format = "table"; }};
}

} // namespace tolv::cli
