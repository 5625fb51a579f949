/*
 * Turns a finished run into text and sets up the options that choose how. printRun is the single
 * switch: with an active batch sink it appends compact JSON to the sink, otherwise it picks CSV,
 * indented JSON or the table by the format option. Both JSON routes share appendRunJson, which
 * differs only in layout, line number and drain. The options are registered first, then checked
 * against each other once parsed, and only then used to print. Texts held in code page 866 are
 * converted on the way out, not earlier.
 */
#include "cli/run_output.h"
#include "cli/standard_output.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/quantities.h"
#include "text/cp866.h"

namespace tolv::cli {

// A value outside the three cases falls past the switch and reads as "ok".
const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::ok:
        return "ok";
    case Outcome::invalid:
        return "invalid";
    case Outcome::skipped:
        return "skipped";
    }
    return "ok";
}

namespace {

// Called only for a curve whose `kind` is not empty. `typed` and `note` are left out when absent,
// while `value` and `used` are both written even when equal.
void writeCurveGiven(JsonWriter& w, const CurveGiven& g) {
    w.key("given");
    w.beginObject();
    w.memberString("kind", g.kind);
    if (g.typed) w.memberString("typed", *g.typed);
    w.member("value", g.value);
    w.member("used", g.used);
    w.memberString("unit", g.unit);
    if (!g.note.empty()) w.memberString("note", g.note);
    w.endObject();
}

// The names of everything the curves write, for the units map.
std::vector<std::string> curveNames(const RunOutput& run) {
    // Names are gathered with repeats, once per curve that has them. The `points` arrays are not
    // scanned: their names come from `run.columns`, which is filled even when no curve has points.
    std::vector<std::string> names;
    for (const CurveOutput& c : run.curves)
        for (const auto& [name, value] : c.values) names.push_back(name);
    for (const std::string& name : run.columns) names.push_back(name);
    for (const CurveOutput& c : run.curves)
        for (const auto& [name, values] : c.jsonPoints) names.push_back(name);
    return names;
}

} // namespace

void appendRunJson(std::string& text, const RunOutput& run, const engine::State& state,
                   JsonWriter::Layout layout, JsonFields fields, std::optional<long> line,
                   const std::function<void(std::string&)>& drain) {
    JsonWriter w(text, layout);
    w.beginObject();
    if (line) w.memberInteger("line", *line);
    w.memberString("run", run.run);
    if (run.mode) w.memberInteger("mode", *run.mode);
    writeParameterSet(w, state, fields);
    if ((fields & kFieldGiven) && !run.given.empty()) {
        w.key("given");
        w.beginArray();
        for (double v : run.given) w.number(v);
        w.endArray();
    }
    // HowPoints has no field bit of its own; it goes with the given values.
    if ((fields & kFieldGiven) && run.howPoints) w.memberInteger("HowPoints", *run.howPoints);
    w.memberString("outcome", outcomeName(run.outcome));
    // Any one of the three fields brings in the array. Each curve then has its k, outcome, tmax
    // and warnings, whichever of the three was asked for.
    if (fields & (kFieldCurves | kFieldPoints | kFieldRows)) {
        w.key("curves");
        w.beginArray();
        for (const CurveOutput& c : run.curves) {
            w.beginObject();
            w.memberInteger("k", c.k);
            w.memberString("outcome", outcomeName(c.outcome));
            if (fields & kFieldCurves)
                for (const auto& [name, value] : c.values) w.member(name, value);
            w.memberInteger("tmax", c.tmax);
            if (fields & kFieldPoints) {
                w.key("points");
                w.beginObject();
                // Both lists go into one JSON object, so a name should stand in only one of them.
                for (const auto* arrays : {&c.points, &c.jsonPoints})
                    for (const auto& [name, values] : *arrays) {
                        w.key(name);
                        w.beginArray();
                        for (double v : values) w.number(v);
                        w.endArray();
                    }
                w.endObject();
            }
            // The points the model cannot vouch for, always (empty when none is).
            w.key("warnings");
            w.beginArray();
            for (const std::string& note : c.warnings) w.cp866String(note);
            w.endArray();
            // The first table line is the caption and the rest are rows: four lines give a caption
            // and three rows. The emptiness test also protects front().
            if ((fields & kFieldRows) && !c.tableLines.empty()) {
                w.key("caption");
                w.cp866String(c.tableLines.front());
                w.key("rows");
                w.beginArray();
                for (size_t i = 1; i < c.tableLines.size(); ++i) w.cp866String(c.tableLines[i]);
                w.endArray();
            }
            if (!c.given.kind.empty()) writeCurveGiven(w, c.given);
            w.endObject();
            // The curve's object is closed but the array is still open here. The drain may empty
            // `text`, so nothing written later may rely on finding earlier output in it.
            if (drain) drain(text);
        }
        w.endArray();
    }
    if (fields & kFieldUnits) writeUnits(w, fields, curveNames(run));
    w.endObject();
}

// A skipped run counts as done, just as an ok one does.
int exitCodeOf(const RunOutput& run) {
    return run.outcome == Outcome::invalid ? kExitInvalidData : kExitDone;
}

// The --fields callback keeps a reference to `o`, so the options object must outlive the parsing
// of the command line.
void addOutputOptions(CLI::App& command, OutputOptions& o, bool withCsv) {
    command.add_option("--format", o.format, withCsv ? "table, csv or json" : "table or json")
        ->check(withCsv ? CLI::IsMember({"table", "csv", "json"})
                        : CLI::IsMember({"table", "json"}));
    if (withCsv)
        command
            .add_option("--columns", o.columns,
                        "CSV columns: units (named with their units, the curve's given value "
                        "first; the default) or described (the names of the result arrays)")
            ->check(CLI::IsMember({"units", "described"}));
    command
        .add_option_function<std::string>(
            "--fields",
            [&o](const std::string& list) {
                // std::get would throw on an error message, but CLI11 runs the check below before
                // this callback, so a malformed list does not get this far.
                o.fields = std::get<JsonFields>(parseJsonFields(list));
            },
            "JSON: only these members, a comma list of params, factors, units, given, curves, "
            "points, rows (default all)")
        ->type_name("LIST")
        ->check(CLI::Validator(
            [](std::string& list) -> std::string {
                // CLI11 takes an empty string as acceptance and any other as the error to show.
                const auto parsed = parseJsonFields(list);
                if (const auto* message = std::get_if<std::string>(&parsed)) return *message;
                return {};
            },
            ""));
}

CommandResult<> checkOutputOptions(const OutputOptions& o) {
    // A batch writes JSON whatever the format says, so the two checks below do not apply to it.
    if (activeBatchSink()) return os::done();
    // Values are compared, not whether an option was typed: --columns units passes with a table,
    // because it equals the default.
    if (o.fields != kAllJsonFields && o.format != "json")
        return CommandError{kExitUsage, "--fields applies to --format json"};
    if (o.columns != "units" && o.format != "csv")
        return CommandError{kExitUsage, "--columns applies to --format csv"};
    return os::done();
}

namespace {

void printTable(const RunOutput& run, std::ostream& out) {
    for (const std::string& line : run.before) out << text::cp866ToUtf8(line) << "\n";
    for (const CurveOutput& c : run.curves) {
        for (const std::string& line : c.tableLines) out << text::cp866ToUtf8(line) << "\n";
        for (const std::string& note : c.warnings) out << text::cp866ToUtf8(note) << "\n";
    }
    for (const std::string& line : run.after) out << text::cp866ToUtf8(line) << "\n";
}

// The shortest text that reads back as the same double.
void appendNumber(std::string& line, double v) {
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so the
    // buffer cannot run out and the error code is not looked at. std::to_chars ignores the locale,
    // so the decimal sign is never a comma that would split a CSV field.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    line.append(buf, static_cast<std::size_t>(end - buf));
}

// The first match wins; a curve without the name gives 0, not an empty field.
double curveValue(const CurveOutput& c, std::string_view name) {
    for (const auto& [n, value] : c.values)
        if (n == name) return value;
    return 0;
}

// The header is the run's, never that of the curves that happen to have points;
// with unit names every row starts with what its curve was computed for.
void printCsv(const RunOutput& run, const std::string& columns, std::ostream& out) {
    const bool described = columns == "described";
    std::string line = "k";
    if (!described) {
        line += ",given,given_value,given_unit";
        if (run.curveAngle) line += ",curve_alpha_deg";
    }
    for (const std::string& name : run.columns) {
        const auto q = quantityOf(name);
        line += ',';
        // A name with no known quantity keeps its own name even in the units header.
        line += described || !q ? name : std::string(q->column);
    }
    line += '\n';
    out << line;
    for (const CurveOutput& c : run.curves)
        for (int j = 0; j < c.tmax; ++j) {
            line = std::to_string(c.k);
            if (!described) {
                // Kind and unit are written without quotes, so neither may contain a comma.
                line += ',' + c.given.kind + ',';
                appendNumber(line, c.given.value);
                line += ',' + c.given.unit;
                if (run.curveAngle) {
                    line += ',';
                    appendNumber(line, curveValue(c, "alpha"));
                }
            }
            // Values are looked up by name in header order, so the order of `c.points` does not
            // matter. A missing or short array leaves the field empty but keeps its comma: with 3
            // values and a tmax of 5, the last two rows have a blank there and later columns stay
            // in place.
            for (const std::string& name : run.columns) {
                line += ',';
                for (const auto& [n, values] : c.points)
                    if (n == name && static_cast<size_t>(j) < values.size())
                        appendNumber(line, values[static_cast<size_t>(j)]);
            }
            line += '\n';
            out << line;
        }
}

// Written curve by curve through one buffer, so that the memory a long run's text
// takes is touched once, not copied into ever larger blocks.
void printJson(const RunOutput& run, const engine::State& state, JsonFields fields,
               std::ostream& out) {
    std::string text;
    text.reserve(32 * 1024);
    const auto writeOut = [&out](std::string& t) {
        out.write(t.data(), static_cast<std::streamsize>(t.size()));
        t.clear();
    };
    appendRunJson(text, run, state, JsonWriter::Layout::indented, fields, std::nullopt, writeOut);
    text += '\n';
    // Sends what followed the last curve: the closing brackets, the units and the line end.
    writeOut(text);
}

} // namespace

void printRun(const RunOutput& run, const engine::State& state, const OutputOptions& options,
              std::ostream& out) {
    // The batch route returns before the model range report, since the notes travel inside the
    // JSON curves.
    if (BatchSink* sink = activeBatchSink())
        return appendRunJson(sink->json, run, state, JsonWriter::Layout::compact, options.fields,
                             sink->line);
    if (options.format == "csv")
        printCsv(run, options.columns, out);
    else if (options.format == "json")
        printJson(run, state, options.fields, out);
    else
        printTable(run, out);
    if (options.format != "json") reportModelRange(run, standardError());
}

void reportModelRange(const RunOutput& run, std::ostream& err) {
    for (const CurveOutput& c : run.curves)
        for (const std::string& note : c.warnings)
            err << "tolv: curve " << c.k << ": " << text::cp866ToUtf8(note) << "\n";
}

} // namespace tolv::cli
