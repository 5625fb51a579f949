// tolv energy: the energy characteristics, the steps of the run in the order
// the program's dialogs drive them.
#include <ostream>

#include "cli/command.h"
#include "cli/given_value_entry.h"
#include "cli/option_checks.h"
#include "cli/parameter_options.h"
#include "cli/plot_option.h"
#include "cli/run_output.h"
#include "cli/standard_output.h"
#include "engine/control_system.h"
#include "engine/energy.h"
#include "engine/given_values.h"
#include "engine/model_range.h"
#include "engine/table_store.h"
#include "engine/value_text.h"
#include "text/cp866.h"

namespace tolv::cli {

using namespace engine;

namespace {

// Runs one energy calculation from checked options to printed result and files. The options are
// first checked against the mode, then a State is built from the parameters, and either a loop
// over given values (modes 0 and 1) or a single angle sweep (mode 2) fills a RunOutput. The engine
// calls leave their numbers in that shared State, so each curve is copied out right after it is
// computed. An invalid result is still printed and sets the outcome of the run, while a failed
// check ends the command before printing.
struct EnergyOptions {
    ParameterOptions params;
    int mode = 0;
    std::string given;
    std::vector<std::string> values;
    std::optional<int> points;
    // Kept as text so that the output can show what was typed and the engine's own entry step can
    // read it.
    std::optional<std::string> current;
    OutputOptions output;
    PlotOptions plot;
};

// Modes 0 and 1: the typed values, or without any the values the run offers.
CommandResult<> enterGivenValues(State& state, const EnergyOptions& o) {
    // The count is checked before anything is entered. An empty list passes and stands for the
    // offered values; in mode 1, two values give 2 > 1 and a usage error.
    const size_t most = o.mode == 0 ? kMaxGivenValues : 1;
    if (o.values.size() > most)
        return CommandError{kExitUsage, "--values: mode " + std::to_string(o.mode) + " takes " +
                                            (most == 1 ? std::string("one value")
                                                       : std::string("at most 5 values")) +
                                            ", got " + std::to_string(o.values.size())};
    return enterGivenValueOption(state, o.values);
}

// Copies curve `a` out of the state. The results are indexed by curve, from 1, but the work values
// and the table are held once for the whole state, so this must run before the next curve is
// computed.
CurveOutput energyCurveOutput(const State& state, const EnergyOptions& o, int a, Outcome outcome) {
    const EnergyMode mode = static_cast<EnergyMode>(o.mode);
    const auto& r = state.results;
    const auto& w = state.work;
    CurveOutput c;
    c.k = a;
    c.given = givenOfCurve(state, a, o.values);
    c.outcome = outcome;
    c.values = {{"alpha", r.a_[a]}, {"Egr", w.Egr},   {"Igr", w.Igr},
                {"Imint", w.Imint}, {"Imin", w.Imin}, {"Iyg", w.Iyg}};
    // A skipped curve keeps its values, since reportSkippedCurves looks up Igr among them, but has
    // no table lines or points.
    if (outcome == Outcome::skipped) return c;
    c.tableLines = tableLines(state.table);
    // An invalid curve still shows its table lines; its points and warnings are left out.
    if (outcome == Outcome::invalid) return c;
    c.tmax = r.tmax[a];
    c.points = {{"It_", pointsOf(r.It_[a], c.tmax)},
                {"Upr", pointsOf(r.Upr[a], c.tmax)},
                {"Udv", pointsOf(r.Udv[a], c.tmax)},
                {"KPD", pointsOf(r.KPD[a], c.tmax)}};
    // These follow the first four in the same order as the columns runEnergy lists for mode 1.
    if (mode == EnergyMode::allFromCurrent) {
        c.points.push_back({"CosFi", pointsOf(r.CosFi[a], c.tmax)});
        c.points.push_back({"Vu", pointsOf(r.Vu[a], c.tmax)});
        c.points.push_back({"Xi", pointsOf(r.Xi[a], c.tmax)});
        c.points.push_back({"Gam", pointsOf(r.Gam[a], c.tmax)});
    }
    c.warnings = modelRangeNotes(faultsOf(state, a), state.params.m);
    return c;
}

CurveOutput sweepOutput(const State& state, const EnergyOptions& o, Outcome outcome) {
    const auto& r = state.results;
    const auto& w = state.work;
    CurveOutput c;
    c.k = 1;
    // runSweep passes empty options when the preparation fails, before any current is entered, so
    // no given value is reported then.
    if (o.current) {
        c.given.kind = "current";
        c.given.unit = "A";
        c.given.typed = *o.current;
        c.given.value = c.given.used = state.run.zna[19];
    }
    c.outcome = outcome;
    c.values = {{"Amt", w.Amt}, {"Ant", w.Ant}, {"Amax", w.Amax}};
    c.tableLines = tableLines(state.table);
    // Table lines are kept for every outcome here, a skipped one included, unlike in
    // energyCurveOutput.
    if (outcome != Outcome::ok) return c;
    c.tmax = r.tmax[1];
    c.points = {{"Alfa_", pointsOf(r.Alfa_[1], c.tmax)}, {"Udv", pointsOf(r.Udv[1], c.tmax)},
                {"KPD", pointsOf(r.KPD[1], c.tmax)},     {"CosFi", pointsOf(r.CosFi[1], c.tmax)},
                {"Vu", pointsOf(r.Vu[1], c.tmax)},       {"Xi", pointsOf(r.Xi[1], c.tmax)},
                {"Gam", pointsOf(r.Gam[1], c.tmax)}};
    c.warnings = modelRangeNotes(faultsOf(state, 1), state.params.m);
    return c;
}

// Modes 0 and 1: one curve per given value; an invalid curve ends the run.
CommandResult<> runCurves(State& state, const EnergyOptions& o, RunOutput& out) {
    const EnergyMode mode = static_cast<EnergyMode>(o.mode);
    // The parser accepts only "voltage" or "angle" and checkOptionsOfMode refuses an empty text,
    // so anything but "angle" means voltage.
    const GivenKind kind = o.given == "angle" ? kGivenAngles : kGivenVoltages;
    chooseGivenKind(state, kind);
    writeEnergyFrame(state, mode);
    if (auto checked = enterGivenValues(state, o); !checked) return checked;
    // The option's range of 4 to 25 fits the narrow type. Without --points the count already in
    // the state stands.
    if (o.points) state.run.HowPoints = static_cast<std::uint8_t>(*o.points);
    startGivenValueRun(state, kind, out);
    bool allSkipped = true;
    // The count comes from the state, not from o.values, which is empty when the offered values
    // are used.
    for (int a = 1; a <= state.run.HowValues; ++a) {
        const Outcome outcome = computeEnergyCurve(state, mode, a);
        out.curves.push_back(energyCurveOutput(state, o, a, outcome));
        allSkipped = allSkipped && outcome == Outcome::skipped;
        // The invalid curve is already in the output, and so are those before it: with three
        // values and the second invalid, two curves are printed. This returns success because the
        // outcome, not an error, carries the result.
        if (outcome == Outcome::invalid) {
            out.outcome = Outcome::invalid;
            return os::done();
        }
    }
    // One computed curve is enough to keep the run from counting as skipped.
    if (allSkipped) out.outcome = Outcome::skipped;
    return os::done();
}

// Mode 2: the sweep of the control angle at the given current.
CommandResult<> runSweep(State& state, const EnergyOptions& o, RunOutput& out) {
    writeEnergyFrame(state, EnergyMode::allFromVoltage);
    // Reported as an invalid run with one curve, so it is printed like any other result instead of
    // ending as a command error.
    if (prepareFixedCurrent(state) == Outcome::invalid) {
        out.curves.push_back(sweepOutput(state, {}, Outcome::invalid));
        out.outcome = Outcome::invalid;
        return os::done();
    }
    GivenTexts texts;
    // checkOptionsOfMode has made sure that mode 2 has a current. Index 1 is the first given
    // value, read back below from zna[19].
    texts[1] = text::utf8ToCp866(*o.current);
    if (auto checked = enterGivenTexts(state, texts, "--current"); !checked) return checked;
    out.given.push_back(state.run.zna[19]);
    const Outcome outcome = computeFixedCurrentSweep(state);
    out.curves.push_back(sweepOutput(state, o, outcome));
    out.outcome = outcome;
    return os::done();
}

// Checks the combinations of options, which the parser's checks on single options do not cover.
CommandResult<> checkOptionsOfMode(const EnergyOptions& o) {
    if (o.mode == 2) {
        if (!o.current) return CommandError{kExitUsage, "--mode 2 needs --current I"};
        if (!o.given.empty() || !o.values.empty() || o.points)
            return CommandError{kExitUsage, "--given, --values and --points apply to modes 0 "
                                            "and 1; mode 2 takes --current"};
        return os::done();
    }
    if (o.given.empty())
        return CommandError{kExitUsage,
                            "--mode " + std::to_string(o.mode) + " needs --given voltage|angle"};
    if (o.current) return CommandError{kExitUsage, "--current applies to mode 2 only"};
    return os::done();
}

// Tables and CSV have no place for a curve that gives no rows: it is said on
// standard error instead, with its value and the reason.
void reportSkippedCurves(const RunOutput& out, const State& state, std::ostream& err) {
    for (const CurveOutput& c : out.curves) {
        if (c.outcome != Outcome::skipped) continue;
        double Igr = 0;
        for (const auto& [name, value] : c.values)
            if (name == "Igr") Igr = value;
        // Given values start at slot 19: curve 1 reads zna[19], curve 2 reads zna[20].
        const std::string value = formatBound(state.run.zna[18 + c.k]);
        // With given voltages the angle is a result of the curve, so both are named; otherwise the
        // given value is itself the angle.
        const std::string given = state.run.WhatGiven == kGivenVoltages
                                      ? "load voltage " + value + " V at " +
                                            formatBound(state.results.a_[c.k]) + " degrees"
                                      : "angle " + value + " degrees";
        err << "tolv: curve " << c.k << " (" << given
            << ") skipped: its boundary current Igr = " << formatBound(Igr) << " A is at or below "
            << formatBound(kEnergyLeastCurrent) << " A\n";
    }
}

CommandResult<int> runEnergy(const EnergyOptions& o) {
    if (auto checked = checkOptionsOfMode(o); !checked) return checked.failure();
    if (auto checked = checkPlotOptions(o.plot); !checked) return checked.failure();
    if (auto checked = checkOutputOptions(o.output); !checked) return checked.failure();
    State state;
    if (auto checked = buildParameterSet(o.params, state); !checked) return checked.failure();
    prepareEnergyRun(state);

    RunOutput out;
    out.run = "energy";
    out.mode = o.mode;
    if (o.mode == 2)
        out.columns = {"Alfa_", "Udv", "KPD", "CosFi", "Vu", "Xi", "Gam"};
    else if (o.mode == 1)
        out.columns = {"It_", "Upr", "Udv", "KPD", "CosFi", "Vu", "Xi", "Gam"};
    else
        out.columns = {"It_", "Upr", "Udv", "KPD"};
    // In a sweep the angle is the first column, not one value for the whole curve.
    out.curveAngle = o.mode != 2;
    auto ran = o.mode == 2 ? runSweep(state, o, out) : runCurves(state, o, out);
    if (!ran) return ran.failure();
    printRun(out, state, o.output, standardOutput());
    if (o.output.format != "json") reportSkippedCurves(out, state, standardError());
    // A skipped run still counts as drawn; only an invalid one passes over the finishing step.
    const bool drawn = out.outcome != Outcome::invalid;
    if (drawn) finishEnergyRun(state, static_cast<EnergyMode>(o.mode));
    // The result is already printed here, so a file that cannot be written changes only the exit
    // code and adds a message.
    if (auto written = writeRunFiles(o.plot, out, state, drawn); !written) return written.failure();
    return exitCodeOf(out);
}

} // namespace

Command addEnergyCommand(CLI::App& parent) {
    // The parser keeps references to these fields after this function returns; the shared pointer
    // held by the returned command keeps them alive.
    auto options = std::make_shared<EnergyOptions>();
    CLI::App* app = parent.add_subcommand("energy", "energy characteristics");
    addParameterOptions(*app, options->params);
    app->add_option("--mode", options->mode,
                    "0 efficiency against current for 1 to 5 values; 1 efficiency, cos F, Nu, X "
                    "and G against current for one value; 2 the same against the control angle "
                    "at one current")
        ->required()
        ->check(decimalWholeNumber())
        ->check(CLI::Range(0, 2));
    app->add_option("--given", options->given,
                    "modes 0, 1: the given values are load voltages or angles")
        ->check(CLI::IsMember({"voltage", "angle"}));
    addValueListOption(*app, options->values,
                       "modes 0, 1: given values V1,V2,.. (mode 0: 1 to 5, mode 1: one; default: "
                       "the values the run offers)");
    app->add_option("--points", options->points,
                    "modes 0, 1: points of the current range (4 to 25, default 25)")
        ->check(decimalWholeNumber())
        ->check(CLI::Range(4, 25));
    app->add_option("--current", options->current, "mode 2: the load current, A");
    addOutputOptions(*app, options->output);
    addPlotOptions(*app, options->plot);
    return {app, [options] { return runEnergy(*options); }, resetTo(options)};
}

} // namespace tolv::cli
