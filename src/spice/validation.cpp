/*
 * Compares the converter model with simulated runs, in two ways. Single operating points are
 * chosen from the model, simulated, and compared with the model at the current that the simulation
 * gave. The boundary between continuous and discontinuous current is searched by narrowing a
 * bracket of back-EMFs over several rounds. The first round carries all the points and the first
 * boundary runs in one batch; later rounds carry boundary runs only. The finished report is then
 * turned into failure lines by a separate pass that simulates nothing.
 */
#include "spice/validation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/factors.h"
#include "engine/parameter_set.h"
#include "spice/netlist.h"

namespace tolv::spice {

using engine::Factors;
using engine::Parameters;
using engine::State;

namespace {

// The current stops in a period whose smallest current reaches zero. In the
// pause the simulated current dips a few milliamperes below zero (the
// simulator's step at the current zero, and the snubbers), while on the
// continuous side it falls smoothly to zero at the boundary.
constexpr double kStoppedCurrent = 0;

// The boundary search ends when the currents at the two ends of the bracket
// differ by less than this share of the boundary current, or after so many
// rounds.
constexpr double kBoundaryResolution = 1e-4;
// With three runs per round the bracket halves in the first round and shrinks to a quarter in each
// later one, so ten rounds would leave 0.5 / 4^9, about two millionths of its first width.
constexpr int kMaxBoundaryRounds = 10;

// The first bracket: the back-EMFs that the model gives for this share of the
// boundary current above and below it, far wider than any difference between
// model and simulation seen.
constexpr double kBracketShare = 0.02;

const char* circuitTag(std::uint8_t circuit) {
    return circuit == engine::tcNul ? "zero" : "bridge";
}

// Builds names such as "bridge-30-point-000". They become file names for jobs that run at the same
// time, so the index must separate jobs of the same circuit, angle and kind.
std::string jobName(std::uint8_t circuit, double alpha, const char* what, int index) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s-%g-%s-%03d", circuitTag(circuit), alpha, what, index);
    return buf;
}

Regime regimeOf(const SimulationResult& r) {
    return r.smallestCurrent <= kStoppedCurrent ? Regime::discontinuous : Regime::continuous;
}

// One boundary search in progress: every simulated back-EMF with its result.
struct BoundarySearch {
    // Points into the caller's plan, which must outlive the search.
    const ValidationCase* c = nullptr;
    State state;
    double modelIgr = 0;
    double emfLow = 0, emfHigh = 0; // continuous below, discontinuous above
    // Ordered by back-EMF, which the bracket update relies on, and kept over all rounds, so new
    // runs are judged together with the old ones.
    std::map<double, SimulationResult> runs;
    bool done = false;
    BoundaryResult result;
    int names = 0;
};

// Updates the bracket from the runs; false when the runs do not bracket a
// single change from continuous to discontinuous.
bool updateBracket(BoundarySearch& s) {
    // NAN stands for "none yet". The map is walked upwards: continuous at 500 and 510 V and
    // stopping at 520 V gives the bracket 510 to 520. Runs of one regime only, or a continuous run
    // above a stopping one, give false and leave the old bracket as it was.
    double lastContinuous = NAN, firstStopping = NAN;
    for (const auto& [emf, r] : s.runs) {
        if (regimeOf(r) == Regime::continuous) {
            if (!std::isnan(firstStopping)) return false; // continuous above a stopping one
            lastContinuous = emf;
        } else if (std::isnan(firstStopping)) {
            firstStopping = emf;
        }
    }
    if (std::isnan(lastContinuous) || std::isnan(firstStopping)) return false;
    s.emfLow = lastContinuous;
    s.emfHigh = firstStopping;
    return true;
}

// Prepares both netlists at once, so that the worker can retry without coming back here. The
// fallback differs only in its step limit, which is half the first one; the operating point and
// the length of the transient are the same.
SimulationJob makeJob(std::string name, const State& s, double alpha, double emf) {
    Timing timing = settlingTiming(s.factors);
    SimulationJob job{std::move(name), writeNetlist(s.params, s.factors, {alpha, emf}, timing), {}};
    timing.maxStep /= 2;
    job.fallback = writeNetlist(s.params, s.factors, {alpha, emf}, timing);
    return job;
}

} // namespace

ValidationPlan quickPlan() {
    return {{{engine::tcMost, 30, {0.3, 0.8}, {0.5, 1.0}, {}, true}}};
}

// Two circuits at two angles make four cases, each with its own boundary search. The initialisers
// go by position, so they must follow the field order of ValidationCase.
ValidationPlan fullPlan() {
    ValidationPlan plan;
    for (std::uint8_t circuit : {engine::tcMost, engine::tcNul})
        for (double alpha : {30.0, 60.0})
            plan.cases.push_back({circuit,
                                  alpha,
                                  {0.1, 0.3, 0.5, 0.7, 0.9},
                                  {0.05, 0.25, 0.5, 0.75, 1.0},
                                  {},
                                  true});
    return plan;
}

// Works on a copy, so the base state is left alone. The circuit type is set before the constants,
// and the factors are calculated last, from the finished parameters.
State stateInCircuit(const State& base, std::uint8_t circuit) {
    State s = base;
    s.params.TypeCirCuit = circuit;
    engine::setCircuitConstants(s.params);
    engine::CalculateFactors(s);
    return s;
}

// Dividing by the magnitude keeps the sign meaning "simulated above model" for negative values
// too: -199 against -200 gives +0.5. The model value must not be zero.
double deviationPercent(double simulated, double model) {
    return 100 * (simulated - model) / std::abs(model);
}

ValidationReport runValidation(const State& base, const ValidationPlan& plan,
                               const Simulator& simulator) {
    ValidationReport report;

    // The points of every case go to the simulator together.
    std::vector<SimulationJob> jobs;
    std::vector<State> states;
    // Holds an index and not a pointer, because the states vector may move its elements as it
    // grows. Entry i here, job i and report point i belong together, so the three must be appended
    // in step.
    std::vector<size_t> stateOfPoint;
    for (const ValidationCase& c : plan.cases) {
        states.push_back(stateInCircuit(base, c.circuit));
        const Parameters& p = states.back().params;
        const Factors& f = states.back().factors;
        const double igr = modelBoundaryCurrent(p, f, c.alphaDeg);
        const double imin = modelSmallestCurrent(p, f, c.alphaDeg);
        std::vector<double> targets, emfs;
        // The shares run from the model's smallest current to its boundary current: with 2 A and
        // 10 A, a share of 0.3 gives 2 + 0.3 * 8 = 4.4 A.
        for (double share : c.discontinuous) targets.push_back(imin + share * (igr - imin));
        // These shares are of f.Im, and those not above the boundary are dropped: with a boundary
        // of 10 A and an Im of 100 A, 0.05 is left out and 0.25 gives 25 A.
        for (double share : c.continuous)
            if (share * f.Im > igr) targets.push_back(share * f.Im);
        // The netlist is driven by a back-EMF, not a current, so each target is converted through
        // the model; a target the model has no point for is passed over.
        for (double target : targets)
            if (auto model = modelAtCurrent(p, f, c.alphaDeg, target))
                emfs.push_back(model->backEmf);
        emfs.insert(emfs.end(), c.backEmfs.begin(), c.backEmfs.end());
        for (double emf : emfs) {
            ComparedPoint point;
            point.circuit = c.circuit;
            point.alphaDeg = c.alphaDeg;
            point.backEmf = emf;
            report.points.push_back(point);
            stateOfPoint.push_back(states.size() - 1);
            jobs.push_back(
                makeJob(jobName(c.circuit, c.alphaDeg, "point", static_cast<int>(jobs.size())),
                        states.back(), c.alphaDeg, emf));
        }
    }
    std::vector<SimulationOutcome> outcomes;
    // Captures by reference, so it sees the outcomes that the first round fills in later.
    auto takePoints = [&] {
        for (size_t i = 0; i < outcomes.size(); ++i) {
            ComparedPoint& point = report.points[i];
            if (auto* why = std::get_if<std::string>(&outcomes[i])) {
                point.problem = *why;
                continue;
            }
            const auto& r = std::get<SimulationResult>(outcomes[i]);
            const State& s = states[stateOfPoint[i]];
            point.simulated = true;
            point.current = r.last.current;
            point.converterVoltage = r.last.converterVoltage;
            point.motorVoltage = r.last.motorVoltage;
            point.settled = settled(r);
            point.simRegime = regimeOf(r);
            // The model is evaluated at the simulated current, not at the target that chose the
            // back-EMF, so the voltages are compared at the same current.
            auto model = modelAtCurrent(s.params, s.factors, point.alphaDeg, point.current);
            point.modelKnown = model.has_value();
            if (model) point.model = *model;
        }
    };

    // Boundary searches, side by side: each round shares the workers among
    // the searches still open; the first round also runs the points.
    std::vector<BoundarySearch> searches;
    for (const ValidationCase& c : plan.cases) {
        if (!c.boundary) continue;
        BoundarySearch s;
        s.c = &c;
        s.state = stateInCircuit(base, c.circuit);
        const Parameters& p = s.state.params;
        const Factors& f = s.state.factors;
        s.modelIgr = modelBoundaryCurrent(p, f, c.alphaDeg);
        s.result.circuit = c.circuit;
        s.result.alphaDeg = c.alphaDeg;
        s.result.modelCurrent = s.modelIgr;
        // A larger current goes with a smaller back-EMF, so 1.02 times the boundary current gives
        // the low, continuous end and 0.98 times the high, stopping end.
        auto low = modelAtCurrent(p, f, c.alphaDeg, (1 + kBracketShare) * s.modelIgr);
        auto high = modelAtCurrent(p, f, c.alphaDeg, (1 - kBracketShare) * s.modelIgr);
        // Where the discontinuous range is narrower than 2 %, the high end is tried just below the
        // boundary instead.
        if (!high) high = modelAtCurrent(p, f, c.alphaDeg, s.modelIgr * 0.999);
        if (!low || !high || !(s.modelIgr > 0)) {
            s.done = true;
            s.result.problem = "the model has no discontinuous range to search at this angle";
        } else {
            s.emfLow = low->backEmf;
            s.emfHigh = high->backEmf;
        }
        searches.push_back(std::move(s));
    }
    for (int round = 0; round < kMaxBoundaryRounds; ++round) {
        std::vector<SimulationJob> roundJobs;
        std::vector<std::pair<size_t, double>> owners;
        size_t open = 0;
        for (const auto& s : searches) open += !s.done;
        // The first round must run even with no search open, as long as there are points to
        // simulate.
        if (open == 0 && (round > 0 || jobs.empty())) break;
        // With 16 workers and 2 open searches each gets 8 runs; with 8 workers and 4 searches the
        // floor of 3 applies. The floor also keeps the division by each - 1 below from being by
        // zero.
        const int each =
            std::max(3, static_cast<int>(simulator.workers() / std::max<size_t>(open, 1)));
        if (round == 0) roundJobs = jobs;
        for (size_t k = 0; k < searches.size(); ++k) {
            BoundarySearch& s = searches[k];
            if (s.done) continue;
            std::vector<double> emfs;
            if (round == 0) {
                // Both ends, to prove the bracket, and points between them.
                for (int i = 0; i < each; ++i)
                    emfs.push_back(s.emfLow + (s.emfHigh - s.emfLow) * i / (each - 1));
            } else {
                // Both ends are already among the runs, so only inner points are added: three of
                // them lie at 1/4, 1/2 and 3/4 of the bracket.
                for (int i = 1; i <= each; ++i)
                    emfs.push_back(s.emfLow + (s.emfHigh - s.emfLow) * i / (each + 1));
            }
            for (double emf : emfs) {
                roundJobs.push_back(
                    makeJob(jobName(s.c->circuit, s.c->alphaDeg, "boundary", s.names++), s.state,
                            s.c->alphaDeg, emf));
                // Only boundary jobs get an owner. The point jobs stand before them in the first
                // round and are cut off the results before owners are looked up by index.
                owners.emplace_back(k, emf);
            }
        }
        auto results = simulator.run(roundJobs);
        if (round == 0) {
            outcomes.assign(results.begin(), results.begin() + jobs.size());
            results.erase(results.begin(), results.begin() + jobs.size());
            takePoints();
        }
        for (size_t j = 0; j < results.size(); ++j) {
            BoundarySearch& s = searches[owners[j].first];
            ++s.result.simulations;
            if (auto* why = std::get_if<std::string>(&results[j])) {
                // One failed run ends its search, though a boundary found in an earlier round
                // stays in the result beside the problem.
                s.done = true;
                s.result.problem = *why;
                continue;
            }
            s.runs[owners[j].second] = std::get<SimulationResult>(results[j]);
        }
        for (BoundarySearch& s : searches) {
            if (s.done) continue;
            if (!updateBracket(s)) {
                s.done = true;
                s.result.problem = "the simulated regimes do not change once within the bracket";
                continue;
            }
            // The bracket ends were copied from keys of this map, so the lookup finds the exact
            // values and inserts nothing.
            const double iLow = s.runs[s.emfLow].last.current;
            const double iHigh = s.runs[s.emfHigh].last.current;
            s.result.found = true;
            // The estimate is refreshed in every round, so a search that runs out of rounds still
            // reports its last midpoint, with the remaining span beside it.
            s.result.simCurrent = 0.5 * (iLow + iHigh);
            s.result.currentSpan = std::abs(iLow - iHigh);
            s.result.emfContinuous = s.emfLow;
            s.result.emfStopping = s.emfHigh;
            if (std::abs(iLow - iHigh) <= kBoundaryResolution * s.modelIgr) s.done = true;
        }
    }
    for (BoundarySearch& s : searches) report.boundaries.push_back(s.result);
    return report;
}

// Gives one line per finding; an empty list means that nothing was out of limits. A point without
// a simulation, without a model value or with differing regimes is not compared further, since its
// deviations would have no meaning.
std::vector<std::string> validationFailures(const ValidationReport& report) {
    std::vector<std::string> out;
    char buf[240];
    for (const ComparedPoint& p : report.points) {
        std::snprintf(buf, sizeof buf, "%s %g deg, back-EMF %.4f V: ", circuitTag(p.circuit),
                      p.alphaDeg, p.backEmf);
        // Copied out because the same buffer is used again for the deviation text.
        const std::string where = buf;
        if (!p.simulated) {
            out.push_back(where + p.problem);
            continue;
        }
        // Does not end the checks: an unsettled point may get a second line for its deviation.
        if (!p.settled) out.push_back(where + "the means had not settled");
        if (!p.modelKnown) {
            out.push_back(where + "below the model's smallest current");
            continue;
        }
        if (p.simRegime != p.model.regime) {
            out.push_back(where + "regime " + regimeName(p.simRegime) + " in the simulation, " +
                          regimeName(p.model.regime) + " in the model");
            continue;
        }
        const double limit = p.model.regime == Regime::discontinuous ? kDiscontinuousLimitPercent
                                                                     : kContinuousLimitPercent;
        const double dUpr = deviationPercent(p.converterVoltage, p.model.converterVoltage);
        const double dUdv = deviationPercent(p.motorVoltage, p.model.motorVoltage);
        if (std::abs(dUpr) > limit || std::abs(dUdv) > limit) {
            std::snprintf(buf, sizeof buf, "deviation %.4f %% (Upr), %.4f %% (Udv) beyond %.1f %%",
                          dUpr, dUdv, limit);
            out.push_back(where + buf);
        }
    }
    for (const BoundaryResult& b : report.boundaries) {
        std::snprintf(buf, sizeof buf, "%s %g deg, boundary current: ", circuitTag(b.circuit),
                      b.alphaDeg);
        const std::string where = buf;
        if (!b.found) {
            out.push_back(where + b.problem);
            continue;
        }
        const double d = deviationPercent(b.simCurrent, b.modelCurrent);
        if (std::abs(d) > kBoundaryLimitPercent) {
            std::snprintf(buf, sizeof buf, "%.4f A simulated, %.4f A in the model (%.4f %%)",
                          b.simCurrent, b.modelCurrent, d);
            out.push_back(where + buf);
        }
        // A found boundary can still carry a problem from a later round, which is reported besides
        // any deviation.
        if (!b.problem.empty()) out.push_back(where + b.problem);
    }
    return out;
}

} // namespace tolv::spice
