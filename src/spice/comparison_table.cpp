/*
 * Turns a validation report, which sets simulated converter voltages and currents against a model,
 * into Markdown tables and CSV text. markdownTables writes the points, the boundary currents, the
 * largest deviations and the energy quantities; pointsCsv and boundariesCsv write the first two
 * with more digits. The functions only read the report and return a string. Differences are
 * simulated minus model, and values that are missing become dashes or empty cells.
 */
#include "spice/comparison_table.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace tolv::spice {

namespace {

// Any circuit other than tcNul is named a bridge, so a further type would need a case here.
const char* circuitName(engine::CircuitType circuit) {
    return circuit == engine::tcNul ? "zero" : "bridge";
}

const char* shortRegime(Regime r) {
    return r == Regime::discontinuous ? "disc." : "cont.";
}

// Takes a format with exactly one double conversion; text beyond 63 characters is cut off.
std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

bool comparable(const ComparedPoint& p) {
    return p.simulated && p.modelKnown;
}

// A share that cannot be formed (a model value of zero) is shown as a dash.
std::string percent(double simulated, double model) {
    const double d = deviationPercent(simulated, model);
    return std::isfinite(d) ? fmt("%+.4f", d) : "—";
}

// An index beyond the report's cases, as when it has none, is shown as "defaults".
std::string setOf(const ValidationReport& r, size_t k) {
    return k < r.cases.size() ? r.cases[k].set : "defaults";
}

} // namespace

// Rows are built cell by cell, so a changed column must be changed in the header, in the alignment
// line and in each branch that writes a row.
std::string markdownTables(const ValidationReport& report) {
    std::string s;
    s += "| set | circuit | α, ° | back-EMF, V | I, A | regime sim / model | Upr sim, V | Upr "
         "model, V | ΔUpr, V | ΔUpr, % | Udv sim, V | Udv model, V | ΔUdv, V | ΔUdv, % |\n";
    s += "|---|---|--:|--:|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const ComparedPoint& p : report.points) {
        s += "| " + setOf(report, p.caseIndex) + " | " + circuitName(p.circuit) + " | " +
             fmt("%g", p.alphaDeg) + " | " + fmt("%.3f", p.backEmf) + " | ";
        if (!p.simulated) {
            // Two filled cells and eight empty ones complete the fourteen columns after the four
            // written above.
            s += "— | failed: " + p.problem + " | | | | | | | | |\n";
            continue;
        }
        s += fmt("%.4f", p.current) + " | " + shortRegime(p.simRegime) + " / " +
             (p.modelKnown ? shortRegime(p.model.regime) : "—") +
             (p.settled ? "" : " (unsettled)") + " | ";
        s += fmt("%.4f", p.converterVoltage) + " | ";
        // Without a model the simulated voltages are still shown; a dash stands for the model
        // value and the two difference cells stay empty.
        if (!p.modelKnown) {
            s += "— | | | " + fmt("%.4f", p.motorVoltage) + " | — | | |\n";
            continue;
        }
        s += fmt("%.4f", p.model.converterVoltage) + " | " +
             fmt("%+.4f", p.converterVoltage - p.model.converterVoltage) + " | " +
             percent(p.converterVoltage, p.model.converterVoltage) + " | " +
             fmt("%.4f", p.motorVoltage) + " | " + fmt("%.4f", p.model.motorVoltage) + " | " +
             fmt("%+.4f", p.motorVoltage - p.model.motorVoltage) + " | " +
             percent(p.motorVoltage, p.model.motorVoltage) + " |\n";
    }

    s += "\n| set | circuit | α, ° | boundary current model, A | simulated, A | Δ, % | back-EMF "
         "bracket, V | simulations |\n";
    s += "|---|---|--:|--:|--:|--:|---|--:|\n";
    for (const BoundaryResult& b : report.boundaries) {
        s += "| " + setOf(report, b.caseIndex) + " | " + circuitName(b.circuit) + " | " +
             fmt("%g", b.alphaDeg) + " | " + fmt("%.4f", b.modelCurrent) + " | ";
        if (!b.found) {
            s += "failed: " + b.problem + " | | | " + std::to_string(b.simulations) + " |\n";
            continue;
        }
        // The span is shown as half to either side: a currentSpan of 0.4 reads "± 0.2000".
        // boundariesCsv writes the full span.
        s += fmt("%.4f", b.simCurrent) + " ± " + fmt("%.4f", b.currentSpan / 2) + " | " +
             percent(b.simCurrent, b.modelCurrent) + " | " + fmt("%.4f", b.emfContinuous) + " … " +
             fmt("%.4f", b.emfStopping) + " | " + std::to_string(b.simulations) + " |\n";
    }

    // The largest deviation of either voltage, by set, circuit, angle and
    // range, in percent and in volts.
    struct Largest {
        // percent and volts are tracked apart and may come from different points or voltages;
        // current belongs to the point with the largest volts. percent has no sign, volts keeps
        // its own.
        double percent = 0, volts = 0, current = 0;
        // Points into report.points. It stays null when no voltage in the group differs from the
        // model, so it must be tested before use.
        const ComparedPoint* at = nullptr;
    };
    // The map's order is the order of the rows: set, circuit, angle, range. The circuit's number
    // is negated so that higher enum values come first, and negated back when the row is written.
    std::map<std::tuple<size_t, int, double, int>, Largest> largest;
    for (const ComparedPoint& p : report.points) {
        // A point whose simulated and model regimes differ belongs to neither range, so it is left
        // out here, though the first table still shows it.
        if (!comparable(p) || p.simRegime != p.model.regime) continue;
        auto key = std::make_tuple(p.caseIndex, -static_cast<int>(p.circuit), p.alphaDeg,
                                   static_cast<int>(p.model.regime));
        Largest& l = largest[key];
        for (auto [sim, model] : {std::pair{p.converterVoltage, p.model.converterVoltage},
                                  std::pair{p.motorVoltage, p.model.motorVoltage}}) {
            const double d = std::abs(deviationPercent(sim, model));
            // A deviation that is not finite is skipped, but the same pair can still set the
            // largest difference in volts.
            if (std::isfinite(d) && d > l.percent) l.percent = d;
            // Compared by size, stored with its sign: after +0.3, a difference of -0.5 takes its
            // place, and a later +0.5 does not.
            if (std::abs(sim - model) > std::abs(l.volts)) {
                l.volts = sim - model;
                l.current = p.current;
                l.at = &p;
            }
        }
    }
    s += "\n| set | circuit | α, ° | range | largest deviation, % | largest ΔU, V | at I, A | γ "
         "model / sim, ° | explained: commutation + overlap R + k1 = total, V | limit "
         "|\n|---|---|--:|---|--:|--:|--:|--:|---|---|\n";
    for (const auto& [key, l] : largest) {
        const Limits& limits = limitsOf(report, std::get<0>(key));
        const bool disc = static_cast<Regime>(std::get<3>(key)) == Regime::discontinuous;
        // The percent limit depends on the range. A limit in volts is added only when it is above
        // zero, as in "2 % or 0.5 V".
        std::string limit =
            fmt("%g %%", disc ? limits.discontinuousPercent : limits.continuousPercent);
        if (limits.volts > 0) limit += fmt(" or %g V", limits.volts);
        s += "| " + setOf(report, std::get<0>(key)) + " | " +
             circuitName(static_cast<engine::CircuitType>(-std::get<1>(key))) + " | " +
             fmt("%g", std::get<2>(key)) + " | " +
             regimeName(static_cast<Regime>(std::get<3>(key))) + " | " + fmt("%.4f", l.percent) +
             " | " + fmt("%+.3f", l.volts) + " | " + fmt("%.1f", l.current) + " | ";
        const ComparedPoint* at = l.at;
        // The angle pair needs an explained point with both energies and a simulated angle;
        // otherwise the cell stays empty.
        if (at && at->explained && at->modelEnergy && at->energy && at->energy->gammaDeg)
            s += fmt("%.2f", at->modelEnergy->Gam) + " / " + fmt("%.2f", *at->energy->gammaDeg);
        s += " | ";
        // The three parts are printed in the order of the column's heading, each with its sign,
        // followed by their total.
        if (at && at->explained)
            s += fmt("%+.3f", at->explained->commutation) +
                 fmt(" %+.3f", at->explained->overlapResistance) +
                 fmt(" %+.3f", at->explained->rounding) + fmt(" = %+.3f", at->explained->total());
        s += " | " + limit + " |\n";
    }

    // The energy quantities of the model beside those of the simulated line
    // current (over the last period).
    s += "\n| set | circuit | α, ° | I, A | regime | γ model / sim, ° | cos φ model / sim | ν "
         "model / sim | χ model / sim |\n|---|---|--:|--:|---|--:|--:|--:|--:|\n";
    for (const ComparedPoint& p : report.points) {
        // Points without a simulated energy get no row, while a missing model energy only puts a
        // dash before the slash.
        if (!p.simulated || !p.energy) continue;
        const SimulatedEnergy& e = *p.energy;
        // The simulated γ is shown for continuous current only; in the discontinuous regime its
        // place holds a dash.
        const bool cont = p.simRegime == Regime::continuous;
        auto pair = [](const char* f, std::optional<double> model, std::optional<double> sim) {
            return (model ? fmt(f, *model) : "—") + " / " + (sim ? fmt(f, *sim) : "—");
        };
        const auto& m = p.modelEnergy;
        // The simulated cos φ is printed without its sign, and a model ν above 1 is marked beside
        // the pair.
        s += "| " + setOf(report, p.caseIndex) + " | " + circuitName(p.circuit) + " | " +
             fmt("%g", p.alphaDeg) + " | " + fmt("%.3f", p.current) + " | " +
             shortRegime(p.simRegime) + " | " +
             pair("%.2f", m ? std::optional(m->Gam) : std::nullopt,
                  cont ? e.gammaDeg : std::nullopt) +
             " | " + pair("%.4f", m ? std::optional(m->CosFi) : std::nullopt, std::abs(e.cosPhi)) +
             " | " + pair("%.4f", m ? std::optional(m->Vu) : std::nullopt, e.nu) +
             (m && m->Vu > 1 ? " (ν > 1)" : "") + " | " +
             pair("%.4f", m ? std::optional(m->Xi) : std::nullopt, e.chi) + " |\n";
    }
    return s;
}

// Writes one line per point, with the name of the set in quotes. The regimes are written with
// regimeName, not in the short form of the Markdown table.
std::string pointsCsv(const ValidationReport& report) {
    std::string s = "set,circuit,alpha_deg,back_emf_V,current_A,regime_sim,regime_model,settled,"
                    "upr_sim_V,upr_model_V,upr_diff_V,upr_diff_pct,udv_sim_V,udv_model_V,"
                    "udv_diff_V,udv_diff_pct,problem\n";
    for (const ComparedPoint& p : report.points) {
        s += "\"" + setOf(report, p.caseIndex) + "\"," + circuitName(p.circuit) + "," +
             fmt("%g", p.alphaDeg) + "," + fmt("%.6f", p.backEmf) + ",";
        if (!p.simulated) {
            s += ",,,,,,,,,,,\"" + p.problem + "\"\n";
            continue;
        }
        s += fmt("%.6f", p.current) + "," + regimeName(p.simRegime) + "," +
             (p.modelKnown ? regimeName(p.model.regime) : "") + "," + (p.settled ? "yes" : "no") +
             "," + fmt("%.6f", p.converterVoltage) + ",";
        // Two commas stand for three empty fields, so the motor voltage keeps its column when the
        // model is unknown; the same holds for the second group below.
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
        // The problem field is left empty for a simulated point.
        s += ",\n";
    }
    return s;
}

// Writes one line per boundary. The number of simulations and the problem are filled whether or
// not the boundary was found.
std::string boundariesCsv(const ValidationReport& report) {
    std::string s = "set,circuit,alpha_deg,boundary_model_A,boundary_sim_A,span_A,diff_pct,"
                    "emf_continuous_V,emf_stopping_V,simulations,problem\n";
    for (const BoundaryResult& b : report.boundaries) {
        s += "\"" + setOf(report, b.caseIndex) + "\"," + circuitName(b.circuit) + "," +
             fmt("%g", b.alphaDeg) + "," + fmt("%.6f", b.modelCurrent) + ",";
        // Five fields with four commas between them; the other branch writes just the four commas,
        // so the columns after them stay in place.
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
