#pragma once
// What a calculation command prints, in its three formats: the tables as the
// program's viewer shows them (UTF-8), one CSV row per point, or one JSON object.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/parser.h"

#include "cli/command_result.h"
#include "cli/json_output.h"
#include "cli/json_writer.h"
#include "engine/outcome.h"
#include "engine/state.h"

namespace tolv::cli {

using engine::Outcome;

// The outcome as the JSON output names it: "ok", "skipped" or "invalid".
const char* outcomeName(Outcome outcome);

// What a curve is computed for: the given angle, load voltage or current, with
// the text it was typed as and the value the calculation took.
struct CurveGiven {
    std::string kind; // "angle", "voltage", "current", "load_current", "boundary_current", ...
    std::string unit; // "deg", "V", "A"
    std::optional<std::string> typed; // the text as typed, where one was typed
    double value = 0;                 // the value as taken
    double used = 0;                  // the value the curve is computed at
    std::string note;                 // why `used` is not `value`; empty when it is
};

struct CurveOutput {
    int k = 0;
    CurveGiven given;
    Outcome outcome = Outcome::ok;
    // Single values of the curve, e.g. {"alpha", 30}, {"Egr", ...}, {"Igr", ...}.
    std::vector<std::pair<std::string, double>> values;
    int tmax = 0;
    // Point arrays by their names ("It_", "Upr", ...), each tmax long.
    std::vector<std::pair<std::string, std::vector<double>>> points;
    // More point arrays for the JSON "points" only: values the tables do not show.
    std::vector<std::pair<std::string, std::vector<double>>> jsonPoints;
    // The curve's table lines in code page 866: caption, rulers, heading, rows.
    std::vector<std::string> tableLines;
    // Where its points leave the model's range, one line a reason (code page
    // 866): the footnote under its table, and on standard error beside a table
    // or CSV.
    std::vector<std::string> warnings;
};

struct RunOutput {
    std::string run;              // "out", "energy", "regul"
    std::optional<int> mode;      // energy only
    std::vector<double> given;    // the given values, where the run has them
    std::optional<int> howPoints; // HowPoints, where it applies
    Outcome outcome = Outcome::ok;
    std::vector<std::string> before; // lines shown before the curves (angle table), cp866
    std::vector<CurveOutput> curves;
    // The point arrays every curve of the run writes, whether or not a curve has
    // points: the CSV header.
    std::vector<std::string> columns;
    // The curves carry the angle they are computed at as a single value "alpha".
    bool curveAngle = false;
    std::vector<std::string> after; // lines shown after the curves (control-system tables), cp866
};

// Copies row `row` of a result array, points 1 ... tmax.
template <typename Row> std::vector<double> pointsOf(const Row& row, int tmax) {
    std::vector<double> v;
    for (int j = 1; j <= tmax; ++j) v.push_back(row[j]);
    return v;
}

// How a run is printed: --format, --columns and --fields.
struct OutputOptions {
    std::string format = "table";  // "table", "csv" or "json"
    std::string columns = "units"; // CSV: "units" or "described"
    JsonFields fields = kAllJsonFields;
};

// --format (table, csv and json, or without csv) and, with csv, --columns; --fields.
void addOutputOptions(CLI::App& command, OutputOptions& options, bool withCsv = true);

// Fails with a usage error (exit 2) when --columns or --fields do not fit the format.
CommandResult<> checkOutputOptions(const OutputOptions& options);

void printRun(const RunOutput& run, const engine::State& state, const OutputOptions& options,
              std::ostream& out);

// The run as one JSON object (what --format json prints, without the line end);
// with `line`, that number comes first as "line" (a request of a batch). With
// `drain`, the text so far is handed to it after each curve, which may take it
// away: a long run then never holds all of its text at once.
void appendRunJson(std::string& text, const RunOutput& run, const engine::State& state,
                   JsonWriter::Layout layout, JsonFields fields = kAllJsonFields,
                   std::optional<long> line = std::nullopt,
                   const std::function<void(std::string&)>& drain = nullptr);

// The notes of the points outside the model's range, one line each, named by
// their curve (what a table or CSV output puts on standard error).
void reportModelRange(const RunOutput& run, std::ostream& err);

// The exit code of a finished run: 3 when the outcome is invalid, else 0.
int exitCodeOf(const RunOutput& run);

} // namespace tolv::cli
