// tolv out: the external and limiting characteristics, the steps of the run
// in the order the program's dialogs drive them.
#include <ostream>
#include <sstream>

#include "cli/command.h"
#include "cli/given_value_entry.h"
#include "cli/option_checks.h"
#include "cli/parameter_options.h"
#include "cli/plot_option.h"
#include "cli/run_output.h"
#include "cli/standard_output.h"
#include "engine/control_system.h"
#include "engine/external.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/largest_angle.h"
#include "engine/model_range.h"
#include "engine/table_store.h"

namespace tolv::cli {

using namespace engine;

namespace {

struct OutOptions {
    ParameterOptions params;
    std::string given;
    std::vector<std::string> values;
    std::optional<int> points;
    OutputOptions output;
    PlotOptions plot;
};

// The values as the values dialog takes them: typed texts (or, without any,
// the texts it offers), checked, sorted and normalised; then zna from Znachs.
CommandResult<> enterGivenValues(State& state, const OutOptions& o) {
    if (o.values.size() > kMaxGivenValues)
        return CommandError{kExitUsage,
                            "--values: at most 5 values, got " + std::to_string(o.values.size())};
    return enterGivenValueOption(state, o.values);
}

CurveOutput externalCurveOutput(const State& state, const OutOptions& o, int k, Outcome outcome) {
    const auto& r = state.results;
    const auto& w = state.work;
    CurveOutput c;
    c.k = k;
    c.given = givenOfCurve(state, k, o.values);
    // Igr is the boundary current at the curve's angle, as the energy run gives
    // it, also where the run takes it as 0; Imin and Iyg as the search left them.
    c.values = {{"alpha", r.a_[k]}, {"Egr", w.Egr},   {"Igr", w.IgrOfAngle},
                {"Imint", w.Imint}, {"Imin", w.Imin}, {"Iyg", w.Iyg}};
    c.tableLines = tableLines(state.table);
    if (outcome == Outcome::invalid) {
        c.outcome = Outcome::invalid;
        return c;
    }
    c.tmax = r.tmax[k];
    c.points = {{"It_", pointsOf(r.It_[k], c.tmax)},
                {"Upr", pointsOf(r.Upr[k], c.tmax)},
                {"Udv", pointsOf(r.Udv[k], c.tmax)},
                {"Uogr", pointsOf(r.Uogr, c.tmax)},
                {"am_", pointsOf(r.am_[k], c.tmax)}};
    // The cosine of each point's largest angle, outside -1 ... 1 where that
    // angle does not exist.
    std::vector<double> Cam;
    for (int j = 1; j <= c.tmax; ++j) Cam.push_back(largestAngleCosine(state.params, r.It_[k][j]));
    c.jsonPoints.push_back({"Cam", std::move(Cam)});
    c.warnings = modelRangeNotes(faultsOf(state, k), state.params.m);
    return c;
}

CommandResult<int> runOut(const OutOptions& o) {
    if (auto checked = checkPlotOptions(o.plot); !checked) return checked.failure();
    if (auto checked = checkOutputOptions(o.output); !checked) return checked.failure();
    State state;
    if (auto checked = buildParameterSet(o.params, state); !checked) return checked.failure();
    CalculateFactors(state);
    const GivenKind kind = o.given == "angle" ? kGivenAngles : kGivenVoltages;
    chooseGivenKind(state, kind);
    if (auto checked = enterGivenValues(state, o); !checked) return checked.failure();
    if (o.points) state.run.HowPoints = static_cast<std::uint8_t>(*o.points);

    RunOutput out;
    out.run = "out";
    out.columns = {"It_", "Upr", "Udv", "Uogr", "am_"};
    out.curveAngle = true;
    startGivenValueRun(state, kind, out);
    writeExternalTableFrame(state.table);
    for (int k = 1; k <= state.run.HowValues; ++k) {
        const Outcome outcome = computeExternalCurve(state, k);
        out.curves.push_back(externalCurveOutput(state, o, k, outcome));
        if (outcome == Outcome::invalid) {
            out.outcome = Outcome::invalid;
            break;
        }
    }
    printRun(out, state, o.output, standardOutput());
    const bool drawn = out.outcome != Outcome::invalid;
    if (drawn) state.run.GraphSelect = {gsOut, {}};
    if (auto written = writeRunFiles(o.plot, out, state, drawn); !written) return written.failure();
    return exitCodeOf(out);
}

} // namespace

Command addOutCommand(CLI::App& parent) {
    auto options = std::make_shared<OutOptions>();
    CLI::App* app = parent.add_subcommand("out", "external and limiting characteristics");
    addParameterOptions(*app, options->params);
    app->add_option("--given", options->given, "the given values are load voltages or angles")
        ->required()
        ->check(CLI::IsMember({"voltage", "angle"}));
    addValueListOption(*app, options->values,
                       "given values V1,V2,.. (1 to 5; default: the values the run offers)");
    app->add_option("--points", options->points, "points per current range (4 to 25, default 25)")
        ->check(decimalWholeNumber())
        ->check(CLI::Range(4, 25));
    addOutputOptions(*app, options->output);
    addPlotOptions(*app, options->plot);
    return {app, [options] { return runOut(*options); }, resetTo(options)};
}

} // namespace tolv::cli
