/*
 * Turns a validation report into text, as Markdown tables for reading and as CSV for other
 * programs. Each public function walks the report in its own order, appends to one string and
 * returns it, leaving the report unchanged. A row begins with the values known in every case, then
 * branches on whether the simulation gave a result and, for points, whether the model did too.
 * Only the Markdown output adds a summary, which is gathered from the points in a second pass.
 */
#include "spice/comparison_table.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace tolv::spice {

namespace {

// Every value other than tcNul is named as the bridge.
const char* circuitName(std::uint8_t circuit) {
    return circuit == engine::tcNul ? "zero" : "bridge";
}

const char* shortRegime(Regime r) {
    return r == Regime::discontinuous ? "disc." : "cont.";
}

// The format must hold exactly one conversion for a double, because the compiler cannot check a
// format passed as a variable. Text beyond 63 characters is cut off.
std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A deviation needs both sides. Whether the point settled is not asked, so an unsettled one still
// counts towards the largest deviation.
bool comparable(const ComparedPoint& p) {
    return p.simulated && p.modelKnown;
}

} // namespace

std::string markdownTables(const ValidationReport& report) {
    std::string s;
    s += "| circuit | α, ° | back-EMF, V | I, A | regime sim / model | Upr sim, V | Upr model, V "
         "| ΔUpr, V | ΔUpr, % | Udv sim, V | Udv model, V | ΔUdv, V | ΔUdv, % |\n";
    s += "|---|--:|--:|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const ComparedPoint& p : report.points) {
        s += std::string("| ") + circuitName(p.circuit) + " | " + fmt("%g", p.alphaDeg) + " | " +
             fmt("%.3f", p.backEmf) + " | ";
        if (!p.simulated) {
            // The message stands in the regime column, and the empty cells after it fill the row
            // up to the 13 columns of the header.
            s += "— | failed: " + p.problem + " | | | | | | | | |\n";
            continue;
        }
        s += fmt("%.4f", p.current) + " | " + shortRegime(p.simRegime) + " / " +
             (p.modelKnown ? shortRegime(p.model.regime) : "—") +
             (p.settled ? "" : " (unsettled)") + " | ";
        s += fmt("%.4f", p.converterVoltage) + " | ";
        if (!p.modelKnown) {
            // Without a model point the simulated voltages are still shown; a dash replaces each
            // model voltage and both differences stay empty.
            s += "— | | | " + fmt("%.4f", p.motorVoltage) + " | — | | |\n";
            continue;
        }
        // Differences are simulated minus model, with the sign always printed: 201 V against 200 V
        // gives +1.0000.
        s += fmt("%.4f", p.model.converterVoltage) + " | " +
             fmt("%+.4f", p.converterVoltage - p.model.converterVoltage) + " | " +
             fmt("%+.4f", deviationPercent(p.converterVoltage, p.model.converterVoltage)) + " | " +
             fmt("%.4f", p.motorVoltage) + " | " + fmt("%.4f", p.model.motorVoltage) + " | " +
             fmt("%+.4f", p.motorVoltage - p.model.motorVoltage) + " | " +
             fmt("%+.4f", deviationPercent(p.motorVoltage, p.model.motorVoltage)) + " |\n";
    }

    // The empty line ends the table above; without it Markdown would take this header as one more
    // row of that table.
    s += "\n| circuit | α, ° | boundary current model, A | simulated, A | Δ, % | back-EMF "
         "bracket, V | simulations |\n";
    s += "|---|--:|--:|--:|--:|---|--:|\n";
    for (const BoundaryResult& b : report.boundaries) {
        s += std::string("| ") + circuitName(b.circuit) + " | " + fmt("%g", b.alphaDeg) + " | " +
             fmt("%.4f", b.modelCurrent) + " | ";
        if (!b.found) {
            s += "failed: " + b.problem + " | | | " + std::to_string(b.simulations) + " |\n";
            continue;
        }
        // The span is halved to stand as a tolerance: a currentSpan of 0.02 A prints as ± 0.0100,
        // whereas the CSV keeps the full 0.02.
        s += fmt("%.4f", b.simCurrent) + " ± " + fmt("%.4f", b.currentSpan / 2) + " | " +
             fmt("%+.4f", deviationPercent(b.simCurrent, b.modelCurrent)) + " | " +
             fmt("%.4f", b.emfContinuous) + " … " + fmt("%.4f", b.emfStopping) + " | " +
             std::to_string(b.simulations) + " |\n";
    }

    // The largest deviation of either voltage, by circuit, angle and range.
    std::map<std::tuple<int, double, int>, double> largest;
    for (const ComparedPoint& p : report.points) {
        if (!comparable(p)) continue;
        // The worse of the two voltages counts, by magnitude: +0.02 % and -0.05 % give 0.05.
        const double d =
            std::max(std::abs(deviationPercent(p.converterVoltage, p.model.converterVoltage)),
                     std::abs(deviationPercent(p.motorVoltage, p.model.motorVoltage)));
        // The map sorts its rows by this key. The negated circuit puts the higher circuit code
        // first, then angles rise, and discontinuous comes before continuous. The range is the
        // model's regime, so a point near the boundary that the simulation sees differently is
        // still filed under the model's.
        auto key = std::make_tuple(-p.circuit, p.alphaDeg, static_cast<int>(p.model.regime));
        // A new key starts at 0, which no magnitude falls below. A group without a comparable
        // point never gets a key and so has no row.
        largest[key] = std::max(largest[key], d);
    }
    s += "\n| circuit | α, ° | range | largest deviation, % |\n|---|--:|---|--:|\n";
    for (const auto& [key, d] : largest)
        s += std::string("| ") + circuitName(static_cast<std::uint8_t>(-std::get<0>(key))) + " | " +
             fmt("%g", std::get<1>(key)) + " | " +
             regimeName(static_cast<Regime>(std::get<2>(key))) + " | " + fmt("%.4f", d) + " |\n";
    return s;
}

std::string pointsCsv(const ValidationReport& report) {
    std::string s = "circuit,alpha_deg,back_emf_V,current_A,regime_sim,regime_model,settled,"
                    "upr_sim_V,upr_model_V,upr_diff_V,upr_diff_pct,udv_sim_V,udv_model_V,"
                    "udv_diff_V,udv_diff_pct,problem\n";
    for (const ComparedPoint& p : report.points) {
        s += std::string(circuitName(p.circuit)) + "," + fmt("%g", p.alphaDeg) + "," +
             fmt("%.6f", p.backEmf) + ",";
        if (!p.simulated) {
            s += ",,,,,,,,,,,\"" + p.problem + "\"\n";
            continue;
        }
        s += fmt("%.6f", p.current) + "," + regimeName(p.simRegime) + "," +
             (p.modelKnown ? regimeName(p.model.regime) : "") + "," + (p.settled ? "yes" : "no") +
             "," + fmt("%.6f", p.converterVoltage) + ",";
        // Both branches must yield three fields: the two commas of the other branch separate three
        // empty ones. The same holds for the motor voltage below.
        if (p.modelKnown)
            s += fmt("%.6f", p.model.converterVoltage) + "," +
                 fmt("%.6f", p.converterVoltage - p.model.converterVoltage) + "," +
                 fmt("%.6f", deviationPercent(p.converterVoltage, p.model.converterVoltage));
        else
            s += ",,";
        s += "," + fmt("%.6f", p.motorVoltage) + ",";
        if (p.modelKnown)
            s += fmt("%.6f", p.model.motorVoltage) + "," +
                 fmt("%.6f", p.motorVoltage - p.model.motorVoltage) + "," +
                 fmt("%.6f", deviationPercent(p.motorVoltage, p.model.motorVoltage));
        else
            s += ",,";
        // Ends the row with an empty problem field.
        s += ",\n";
    }
    return s;
}

std::string boundariesCsv(const ValidationReport& report) {
    std::string s = "circuit,alpha_deg,boundary_model_A,boundary_sim_A,span_A,diff_pct,"
                    "emf_continuous_V,emf_stopping_V,simulations,problem\n";
    for (const BoundaryResult& b : report.boundaries) {
        s += std::string(circuitName(b.circuit)) + "," + fmt("%g", b.alphaDeg) + "," +
             fmt("%.6f", b.modelCurrent) + ",";
        // Five fields in either case, so the simulation count and the problem text keep their
        // columns when no boundary was found.
        if (b.found)
            s += fmt("%.6f", b.simCurrent) + "," + fmt("%.6f", b.currentSpan) + "," +
                 fmt("%.6f", deviationPercent(b.simCurrent, b.modelCurrent)) + "," +
                 fmt("%.6f", b.emfContinuous) + "," + fmt("%.6f", b.emfStopping);
        else
            s += ",,,,";
        s += "," + std::to_string(b.simulations) + ",\"" + b.problem + "\"\n";
    }
    return s;
}

} // namespace tolv::spice
