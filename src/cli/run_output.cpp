#include "cli/run_output.h"

#include <cstdio>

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

int exitCodeOf(const RunOutput& run) {
    return run.outcome == Outcome::invalid ? kExitInvalidData : kExitDone;
}

namespace {

void printTable(const RunOutput& run, std::ostream& out) {
    for (const std::string& line : run.before) out << text::cp866ToUtf8(line) << "\n";
    for (const CurveOutput& c : run.curves)
        for (const std::string& line : c.tableLines) out << text::cp866ToUtf8(line) << "\n";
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
    nlohmann::ordered_json j;
    j["run"] = run.run;
    if (run.mode) j["mode"] = *run.mode;
    j["params"] = parametersJson(state);
    j["TypeCirCuit"] = state.params.TypeCirCuit;
    j["TypeBasicVoltage"] = state.params.TypeBasicVoltage;
    j["factors"] = factorsJson(state);
    if (!run.given.empty()) {
        auto given = nlohmann::ordered_json::array();
        for (double v : run.given) given.push_back(number(v));
        j["given"] = given;
    }
    if (run.howPoints) j["HowPoints"] = *run.howPoints;
    j["outcome"] = outcomeName(run.outcome);
    auto curves = nlohmann::ordered_json::array();
    for (const CurveOutput& c : run.curves) {
        nlohmann::ordered_json cj;
        cj["k"] = c.k;
        cj["outcome"] = outcomeName(c.outcome);
        for (const auto& [name, value] : c.values) cj[name] = number(value);
        cj["tmax"] = c.tmax;
        nlohmann::ordered_json points = nlohmann::ordered_json::object();
        for (const auto& [name, values] : c.points) {
            auto arr = nlohmann::ordered_json::array();
            for (double v : values) arr.push_back(number(v));
            points[name] = arr;
        }
        cj["points"] = points;
        if (!c.tableLines.empty()) {
            cj["caption"] = text::cp866ToUtf8(c.tableLines.front());
            auto rows = nlohmann::ordered_json::array();
            for (size_t i = 1; i < c.tableLines.size(); ++i)
                rows.push_back(text::cp866ToUtf8(c.tableLines[i]));
            cj["rows"] = rows;
        }
        curves.push_back(cj);
    }
    j["curves"] = curves;
    out << j.dump(2) << "\n";
}

} // namespace

void printRun(const RunOutput& run, const engine::State& state, const std::string& format,
              std::ostream& out) {
    if (format == "csv")
        printCsv(run, out);
    else if (format == "json")
        printJson(run, state, out);
    else
        printTable(run, out);
}

} // namespace tolv::cli
