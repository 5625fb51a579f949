// tolv regul: the regulation characteristics at four load currents, the steps
// of the run in the order the program's dialogs drive them.
#include <ostream>

#include "cli/command.h"
#include "cli/parameter_options.h"
#include "cli/plot_option.h"
#include "cli/range_text.h"
#include "cli/run_output.h"
#include "cli/standard_output.h"
#include "engine/control_system.h"
#include "engine/model_range.h"
#include "engine/regulation.h"
#include "engine/regulation_table.h"
#include "engine/table_store.h"
#include "text/cp866.h"

namespace tolv::cli {

using namespace engine;

namespace {

// Computes a family of regulation curves, prints them and writes the run's files. runRegul checks
// the options, builds the parameter set, prepares the run, enters the current and then computes
// the curves one by one, with all engine steps working on the same State. Each curve is copied
// into a CurveOutput before the next is computed, since the table and the work values have no
// curve index. A failed check returns an error before anything is printed, while invalid data
// still lead to printed output and an exit code.
struct RegulOptions {
    ParameterOptions params;
    std::string current;
    std::string against = "angle";
    bool twoSet = false;
    OutputOptions output;
    PlotOptions plot;
};

// The load current as the current dialog takes it: the typed text (of any
// length: the dialog's 7 characters bind only the dialog), checked against
// 0.01 ... Im.
CommandResult<> enterCurrent(State& state, const std::string& typed) {
    // The engine takes the text in code page 866, so the converted copy is checked and stored,
    // while the message quotes the text as typed.
    const std::string text = text::utf8ToCp866(typed);
    if (auto fault = verifyRegulationCurrent(text, state.factors)) {
        std::string message = "--current \"" + typed + "\": ";
        // Code 1 stands for text that is no number; any other code is reported with the bounds
        // that the fault itself carries.
        if (fault->retcode == 1)
            message += "not a number";
        else
            message += rangeText(fault->MinVal, fault->MaxVal, "Iyg", "Im");
        return CommandError{kExitUsage, message};
    }
    takeRegulationCurrent(state, text);
    return os::done();
}

// The four curves are for the typed current, then the boundary, steady and
// overload currents.
CurveGiven givenOfCurve(const State& state, const std::string& typed, int a) {
    // Must stay in the order of the currents in Id: curves count from 1, so curve 2 takes kinds[1]
    // and Id[2].
    static const char* const kinds[] = {"load_current", "boundary_current", "steady_current",
                                        "overload_current"};
    CurveGiven g;
    // A number outside 1 to 4 gives a default CurveGiven and never reaches the two arrays.
    if (a < 1 || a > 4) return g;
    g.kind = kinds[a - 1];
    g.unit = "A";
    if (a == 1) g.typed = typed;
    g.value = g.used = state.results.Id[a];
    return g;
}

CurveOutput regulationCurveOutput(const State& state, const RegulOptions& o, int a,
                                  Outcome outcome) {
    const auto& r = state.results;
    CurveOutput c;
    c.k = a;
    c.given = givenOfCurve(state, o.current, a);
    // Taken before the outcome is tested, so that an invalid curve still brings its table lines.
    c.tableLines = tableLines(state.table);
    if (outcome == Outcome::invalid) {
        c.outcome = Outcome::invalid;
        // An invalid curve reports its current alone; its points, tmax and warnings keep their
        // defaults.
        if (a >= 1) c.values = {{"Id", r.Id[a]}};
        return c;
    }
    // Alfat has no curve index, unlike Id and Amax_, so it has to be read before the next curve is
    // computed.
    c.values = {{"Id", r.Id[a]}, {"Amax_", r.Amax_[a]}, {"Alfat", state.work.Alfat}};
    c.tmax = r.tmax[a];
    c.points = {{"Alfa_", pointsOf(r.Alfa_[a], c.tmax)},
                {"Upr", pointsOf(r.Upr[a], c.tmax)},
                {"Udv", pointsOf(r.Udv[a], c.tmax)}};
    c.warnings = modelRangeNotes(faultsOf(state, a), state.params.m);
    return c;
}

CommandResult<int> runRegul(const RegulOptions& o) {
    const bool againstVoltage = o.against == "voltage";
    // Since the default is the control angle, --two-set without any --against is refused as well.
    if (o.twoSet && !againstVoltage)
        return CommandError{kExitUsage,
                            "--two-set: only with --against voltage (the converter question "
                            "is asked for the graph against the control voltage)"};
    if (auto checked = checkPlotOptions(o.plot); !checked) return checked.failure();
    if (auto checked = checkOutputOptions(o.output); !checked) return checked.failure();
    State state;
    if (auto checked = buildParameterSet(o.params, state); !checked) return checked.failure();

    RunOutput out;
    out.run = "regul";
    out.columns = {"Alfa_", "Upr", "Udv"};
    // The column is announced here, but its points are added to the curves only after all of them
    // have been computed.
    if (againstVoltage) out.columns.push_back("Uynp");
    if (prepareRegulationRun(state) == Outcome::invalid) {
        // The run ends before it asks for the current.
        out.outcome = Outcome::invalid;
        // One curve without values carries the table lines made so far, so this early end is
        // printed and written through the same calls as a full run.
        CurveOutput c;
        c.k = 1;
        c.outcome = Outcome::invalid;
        c.tableLines = tableLines(state.table);
        out.curves.push_back(c);
        printRun(out, state, o.output, standardOutput());
        if (auto written = writeRunFiles(o.plot, out, state, false); !written)
            return written.failure();
        return exitCodeOf(out);
    }
    if (auto checked = enterCurrent(state, o.current); !checked) return checked.failure();
    // Comes after the typed current is stored and before the loop, whose curves report Id[a].
    setRegulationCurrents(state);

    for (int a = 1; a <= state.run.HowValues; ++a) {
        const Outcome outcome = computeRegulationCurve(state, a);
        // The curve is added before the test below, so an invalid one is the last in the list: if
        // curve 3 fails, the list holds three curves and no later one is computed.
        out.curves.push_back(regulationCurveOutput(state, o, a, outcome));
        if (outcome == Outcome::invalid) {
            out.outcome = Outcome::invalid;
            break;
        }
    }

    if (out.outcome != Outcome::invalid) {
        startGraphChoice(state);
        state.run.GraphSelect.sub = againstVoltage ? gsAdjustFromVoltage : gsAdjustFromAngle;
        if (againstVoltage) {
            for (int a = 1; a <= state.run.HowValues; ++a) {
                writeControlVoltages(state, a);
                // Curves are numbered from 1 and the vector from 0. The index is in range because
                // this block runs only when no curve was invalid, so each a has its entry.
                CurveOutput& c = out.curves[static_cast<size_t>(a - 1)];
                c.points.push_back({"Uynp", pointsOf(state.results.Uynp[a], c.tmax)});
                for (std::string& line : controlSystemTableLines(state, state.results.Id[a]))
                    out.after.push_back(std::move(line));
            }
            // Set only for the graph against the voltage; with the angle, --two-set was already
            // refused at the start.
            state.run.Reverse = o.twoSet ? kTwoSetConverter : kOneSetConverter;
        }
    }
    // Printing comes before the files, so a failed write ends the command with an error after the
    // results have been printed.
    printRun(out, state, o.output, standardOutput());
    if (auto written = writeRunFiles(o.plot, out, state, out.outcome != Outcome::invalid); !written)
        return written.failure();
    return exitCodeOf(out);
}

} // namespace

Command addRegulCommand(CLI::App& parent) {
    auto options = std::make_shared<RegulOptions>();
    CLI::App* app = parent.add_subcommand("regul", "regulation characteristics");
    addParameterOptions(*app, options->params);
    // No range check is attached here, because the upper limit depends on the parameter set;
    // enterCurrent checks the text once the factors are known.
    app->add_option("--current", options->current,
                    "the load current of the first curve, A (0.01 to the overload current)")
        ->required();
    app->add_option("--against", options->against,
                    "the graph against the control angle or the control voltage (default angle; "
                    "voltage also prints the control-system tables)")
        ->check(CLI::IsMember({"angle", "voltage"}));
    app->add_flag("--two-set", options->twoSet,
                  "the graph against the control voltage for a two-set converter (only with "
                  "--against voltage)");
    addOutputOptions(*app, options->output);
    addPlotOptions(*app, options->plot);
    return {app, [options] { return runRegul(*options); }, resetTo(options)};
}

} // namespace tolv::cli
