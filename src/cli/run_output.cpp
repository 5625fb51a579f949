#include "cli/run_output.h"

#include <cstdio>
#include <iostream>

#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "text/cp866.h"

namespace tolv::cli {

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

void appendRunJson(std::string& text, const RunOutput& run, const engine::State& state,
                   JsonWriter::Layout layout, std::optional<long> line) {
    JsonWriter w(text, layout);
    w.beginObject();
    if (line) w.memberInteger("line", *line);
    w.memberString("run", run.run);
    if (run.mode) w.memberInteger("mode", *run.mode);
    writeParameterSet(w, state);
    if (!run.given.empty()) {
        w.key("given");
        w.beginArray();
        for (double v : run.given) w.number(v);
        w.endArray();
    }
    if (run.howPoints) w.memberInteger("HowPoints", *run.howPoints);
    w.memberString("outcome", outcomeName(run.outcome));
    w.key("curves");
    w.beginArray();
    for (const CurveOutput& c : run.curves) {
        w.beginObject();
        w.memberInteger("k", c.k);
        w.memberString("outcome", outcomeName(c.outcome));
        for (const auto& [name, value] : c.values) w.member(name, value);
        w.memberInteger("tmax", c.tmax);
        w.key("points");
        w.beginObject();
        for (const auto* arrays : {&c.points, &c.jsonPoints})
            for (const auto& [name, values] : *arrays) {
                w.key(name);
                w.beginArray();
                for (double v : values) w.number(v);
                w.endArray();
            }
        w.endObject();
        w.key("warnings");
        w.beginArray();
        for (const std::string& note : c.warnings) w.cp866String(note);
        w.endArray();
        if (!c.tableLines.empty()) {
            w.key("caption");
            w.cp866String(c.tableLines.front());
            w.key("rows");
            w.beginArray();
            for (size_t i = 1; i < c.tableLines.size(); ++i) w.cp866String(c.tableLines[i]);
            w.endArray();
        }
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

int exitCodeOf(const RunOutput& run) {
    return run.outcome == Outcome::invalid ? kExitInvalidData : kExitDone;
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

std::string csvNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void printCsv(const RunOutput& run, std::ostream& out) {
    // The columns are those of the first curve that has points.
    const CurveOutput* model = nullptr;
    for (const CurveOutput& c : run.curves)
        if (!c.points.empty()) {
            model = &c;
            break;
        }
    out << "k";
    if (model)
        for (const auto& [name, values] : model->points) out << "," << name;
    out << "\n";
    for (const CurveOutput& c : run.curves)
        for (int j = 0; j < c.tmax; ++j) {
            out << c.k;
            for (const auto& [name, values] : c.points)
                out << "," << (static_cast<size_t>(j) < values.size() ? csvNumber(values[j]) : "");
            out << "\n";
        }
}

void printJson(const RunOutput& run, const engine::State& state, std::ostream& out) {
    std::string text;
    appendRunJson(text, run, state, JsonWriter::Layout::indented);
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

void printRun(const RunOutput& run, const engine::State& state, const std::string& format,
              std::ostream& out) {
    if (BatchSink* sink = activeBatchSink())
        return appendRunJson(sink->json, run, state, JsonWriter::Layout::compact, sink->line);
    if (format == "csv")
        printCsv(run, out);
    else if (format == "json")
        printJson(run, state, out);
    else
        printTable(run, out);
    if (format != "json") reportModelRange(run, std::cerr);
}

void reportModelRange(const RunOutput& run, std::ostream& err) {
    for (const CurveOutput& c : run.curves)
        for (const std::string& note : c.warnings)
            err << "tolv: curve " << c.k << ": " << text::cp866ToUtf8(note) << "\n";
}

} // namespace tolv::cli
