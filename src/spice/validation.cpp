#include "spice/validation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/factors.h"
#include "engine/parameter_set.h"
#include "engine/trig.h"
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
constexpr int kMaxBoundaryRounds = 16;

// The first bracket: the model's back-EMF at its boundary current, give or
// take the change of back-EMF that moves the continuous current by this share
// of the boundary current (at least a thousandth of Ud). Where the simulation
// does not change its regime within it, the bracket is widened fourfold
// towards the missing regime, round by round.
constexpr double kBracketShare = 0.02;
constexpr double kWidening = 4;

// The continuous point near the boundary, as a multiple of the boundary current.
constexpr double kNearBoundary = 1.1;

const char* circuitTag(engine::CircuitType circuit) {
    return circuit == engine::tcNul ? "zero" : "bridge";
}

std::string jobName(const std::string& tag, double alpha, const char* what, int index) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s-%g-%s-%03d", tag.c_str(), alpha, what, index);
    return buf;
}

Regime regimeOf(const SimulationResult& r) {
    return r.smallestCurrent <= kStoppedCurrent ? Regime::discontinuous : Regime::continuous;
}

// One boundary search in progress: every simulated back-EMF with its result.
struct BoundarySearch {
    const ValidationCase* c = nullptr;
    State state;
    double modelIgr = 0;
    double emfLow = 0, emfHigh = 0; // continuous below, discontinuous above
    double width = 0;               // of the current search interval
    bool bracketed = false;         // both regimes seen, in order
    std::map<double, SimulationResult> runs;
    std::string tag; // of its case, in job names
    bool done = false;
    BoundaryResult result;
    int names = 0;
};

// Updates the bracket from the runs; false when a run is continuous above a
// stopping one. Until both regimes are seen, emfLow and emfHigh are the
// highest continuous and the lowest stopping back-EMF so far (NaN for none).
bool updateBracket(BoundarySearch& s) {
    double lastContinuous = NAN, firstStopping = NAN;
    for (const auto& [emf, r] : s.runs) {
        if (regimeOf(r) == Regime::continuous) {
            if (!std::isnan(firstStopping)) return false; // continuous above a stopping one
            lastContinuous = emf;
        } else if (std::isnan(firstStopping)) {
            firstStopping = emf;
        }
    }
    s.emfLow = lastContinuous;
    s.emfHigh = firstStopping;
    s.bracketed = !std::isnan(lastContinuous) && !std::isnan(firstStopping);
    return true;
}

// Where the runs are continuous above a stopping one: the band from the
// highest continuous run below the lowest stopping one to the lowest stopping
// run above the highest continuous one, taken as the boundary with its span.
void mixedBand(BoundarySearch& s) {
    double firstStopping = NAN, lastContinuous = NAN;
    for (const auto& [emf, r] : s.runs) {
        const bool stops = regimeOf(r) == Regime::discontinuous;
        if (stops && std::isnan(firstStopping)) firstStopping = emf;
        if (!stops) lastContinuous = emf;
    }
    double low = NAN, high = NAN;
    for (const auto& [emf, r] : s.runs) {
        const bool stops = regimeOf(r) == Regime::discontinuous;
        if (!stops && emf < firstStopping) low = emf;
        if (stops && emf > lastContinuous && std::isnan(high)) high = emf;
    }
    s.done = true;
    if (std::isnan(low) || std::isnan(high)) {
        s.result.problem = "the simulated regimes alternate over the whole bracket";
        return;
    }
    const double iLow = s.runs[low].last.current, iHigh = s.runs[high].last.current;
    s.result.found = true;
    s.result.simCurrent = 0.5 * (iLow + iHigh);
    s.result.currentSpan = std::abs(iLow - iHigh);
    s.result.emfContinuous = low;
    s.result.emfStopping = high;
}

// The back-EMFs of the next round: `count` points inside the bracket, or a
// widened interval beyond the regime seen so far.
std::vector<double> nextEmfs(BoundarySearch& s, int count) {
    std::vector<double> out;
    if (s.bracketed) {
        for (int i = 1; i <= count; ++i)
            out.push_back(s.emfLow + (s.emfHigh - s.emfLow) * i / (count + 1));
        return out;
    }
    s.width *= kWidening;
    const bool upward = !std::isnan(s.emfLow); // only continuous runs so far
    const double from = upward ? s.emfLow : s.emfHigh;
    for (int i = 1; i <= count; ++i) out.push_back(from + (upward ? 1 : -1) * s.width * i / count);
    return out;
}

SimulationJob makeJob(std::string name, const State& s, double alpha, double emf) {
    Timing timing = settlingTiming(s.factors);
    SimulationJob job{std::move(name),
                      writeNetlist(s.params, s.factors, {alpha, emf}, timing),
                      {},
                      timeLimitSeconds(timing)};
    timing.maxStep /= 2;
    job.fallback = writeNetlist(s.params, s.factors, {alpha, emf}, timing);
    return job;
}

// The name of a case in job names: its set, circuit and angle.
std::string caseTag(const ValidationCase& c) {
    if (c.set.empty() || c.set == "defaults") return circuitTag(c.circuit);
    std::string tag;
    for (char ch : c.set) tag += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return tag + "-" + circuitTag(c.circuit);
}

} // namespace

ValidationPlan quickPlan() {
    ValidationPlan plan;
    for (const ValidationCase& c : fullPlan().cases) {
        auto pick = [&](const char* set, engine::CircuitType circuit, double alpha) {
            return c.set == set && c.circuit == circuit && c.alphaDeg == alpha;
        };
        ValidationCase q = c;
        if (pick("defaults", engine::tcMost, 30)) {
            q.discontinuous = {0.3, 0.8};
            q.continuous = {0.5, 1.0};
        } else if (pick("Xa=0.08", engine::tcMost, 1) || pick("short L/R", engine::tcMost, 70) ||
                   pick("zero, large", engine::tcNul, 60)) {
            q.discontinuous = {};
            q.continuous = {1.0};
            q.nearBoundary = true;
            q.boundary = false;
        } else {
            continue;
        }
        plan.cases.push_back(q);
    }
    return plan;
}

ValidationPlan fullPlan() {
    struct Region {
        const char* set;
        std::vector<std::pair<std::string, double>> changes;
        std::vector<std::pair<engine::CircuitType, std::vector<double>>> angles; // by circuit
        Limits limits;
    };
    const engine::CircuitType bridge = engine::tcMost, zero = engine::tcNul;
    // The limits of each region are its envelope measured over the whole plan,
    // with a margin (the README's table of the run).
    const Region regions[] = {
        {"defaults",
         {},
         {{bridge, {1, 30, 60, 85}}, {zero, {1, 30, 60, 85}}},
         {0.1, 1.0, 0.1, 0.6}},
        {"Xa=0.05",
         {{"Xa", 0.05}},
         {{bridge, {1, 30, 60}}, {zero, {30}}},
         {0.1, 4.0, 0.1, 0, true}},
        {"Xa=0.08", {{"Xa", 0.08}}, {{bridge, {1, 30}}, {zero, {30}}}, {0.1, 5.0, 0.1, 0, true}},
        {"short L/R",
         {{"Ra", 0.02}, {"Rp", 0.02}, {"Lp", 0.0005}},
         {{bridge, {30, 70}}, {zero, {30}}},
         {0.1, 3.0, 0.1, 2.5}},
        {"long L/R", {{"Lp", 0.02}}, {{bridge, {30, 60}}, {zero, {30}}}, {0.1, 1.0, 0.1, 0}},
        {"U1=999", {{"U1", 999}}, {{bridge, {30, 75}}}, {0.1, 1.0, 0.1, 0}},
        {"U1=30", {{"U1", 30}}, {{bridge, {30, 60}}, {zero, {30}}}, {0.1, 2.0, 0.1, 4.0}},
        {"zero, large",
         {{"U1", 933.86},
          {"Xa", 0.1407},
          {"Ktr", 1.3},
          {"Ra", 0.00349},
          {"U0", 2.75},
          {"Rt", 0.0002},
          {"D2", 18},
          {"Lp", 0.0018},
          {"Rp", 0.02707},
          {"L4", 0.00066},
          {"R4", 0.28627},
          {"Ip", 132},
          {"K2", 3}},
         {{zero, {30, 60}}, {bridge, {60}}},
         {0.1, 6.0, 0.1, 0}},
    };
    ValidationPlan plan;
    for (const Region& r : regions)
        for (const auto& [circuit, angles] : r.angles)
            for (double alpha : angles) {
                ValidationCase c;
                c.set = r.set;
                c.changes = r.changes;
                c.circuit = circuit;
                c.alphaDeg = alpha;
                c.discontinuous = {0.1, 0.5, 0.9};
                c.continuous = {0.25, 0.6, 1.0};
                c.nearBoundary = true;
                c.limits = r.limits;
                plan.cases.push_back(c);
            }
    return plan;
}

State stateInCircuit(const State& base, engine::CircuitType circuit) {
    State s = base;
    s.params.TypeCirCuit = circuit;
    engine::setCircuitConstants(s.params);
    engine::CalculateFactors(s);
    return s;
}

os::Result<State> stateOfCase(const State& base, const ValidationCase& c) {
    State s = base;
    for (const auto& [symbol, value] : c.changes) {
        auto row = engine::rowOfSymbol(symbol);
        if (!row) return os::failure("a change names no parameter");
        engine::setVariableOfRow(s.params, *row, value);
    }
    return stateInCircuit(s, c.circuit);
}

const Limits& limitsOf(const ValidationReport& report, size_t caseIndex) {
    static const Limits defaults;
    return caseIndex < report.cases.size() ? report.cases[caseIndex].limits : defaults;
}

double timeLimitSeconds(const Timing& timing) {
    // About 20 us of CPU per step of the largest size here; the limit allows
    // ten times that and a minute, for a machine shared with other work.
    const double steps = timing.stop() / timing.maxStep;
    return 60 + steps * 2e-4;
}

std::optional<SimulatedEnergy> simulatedEnergy(const SimulationResult& r) {
    if (!r.line) return std::nullopt;
    const LineCurrent& l = *r.line;
    // i1(t) = 2 sine * sin(wt) + 2 cosine * cos(wt); its RMS is sqrt(2) times
    // the length of (sine, cosine).
    const double amplitudeHalf = std::hypot(l.sine, l.cosine);
    const double acSquare = l.meanSquare - l.mean * l.mean;
    if (!(amplitudeHalf > 0) || !(acSquare > 0)) return std::nullopt;
    SimulatedEnergy e;
    e.gammaDeg = r.overlapDeg;
    e.cosPhi = l.sine / amplitudeHalf;
    e.nu = std::sqrt(2.0) * amplitudeHalf / std::sqrt(acSquare);
    e.chi = e.nu * e.cosPhi;
    return e;
}

Explanation explainDeviation(const Parameters& p, double alphaDeg, double current,
                             double simulatedOverlapDeg) {
    const double E2 = p.U1 / p.Ktr;
    // The exact no-load voltage factor: 3 sqrt 6 / pi in the bridge, half of
    // it in the zero circuit.
    const double exact = (p.m == 6 ? 3 : 1.5) * std::sqrt(6.0) / engine::kPi;
    const double a = engine::degToRad(alphaDeg);
    const double g = engine::degToRad(simulatedOverlapDeg);
    Explanation e;
    e.commutation =
        p.m * p.Xa * current / engine::kTwoPi - exact * E2 / 2 * (std::cos(a) - std::cos(a + g));
    e.overlapResistance = p.m * simulatedOverlapDeg / 360 * (p.Ra + p.Rt) / 2 * current;
    e.rounding = (exact - p.k1) * E2 * std::cos(a);
    return e;
}

// Dividing by the magnitude keeps the sign meaning "simulated above model" for negative values
// too: -199 against -200 gives +0.5. The model value must not be zero.
double deviationPercent(double simulated, double model) {
    return 100 * (simulated - model) / std::abs(model);
}

ValidationReport runValidation(const State& base, const ValidationPlan& plan,
                               const Simulator& simulator) {
    ValidationReport report;
    report.cases = plan.cases;

    // The state of each case, or why it cannot be simulated.
    std::vector<State> states;
    std::vector<std::string> refusals;
    for (const ValidationCase& c : plan.cases) {
        auto s = stateOfCase(base, c);
        states.push_back(s ? *s : base);
        if (!s) {
            refusals.push_back(s.why());
            continue;
        }
        const os::Result<> simulable = checkSimulable(s->params, s->factors);
        refusals.push_back(simulable ? std::string() : simulable.why());
    }

    // The points of every case go to the simulator together.
    std::vector<SimulationJob> jobs;
    std::vector<size_t> jobOfPoint; // index in jobs, or npos when refused
    constexpr size_t npos = static_cast<size_t>(-1);
    for (size_t k = 0; k < plan.cases.size(); ++k) {
        const ValidationCase& c = plan.cases[k];
        const Parameters& p = states[k].params;
        const Factors& f = states[k].factors;
        const double igr = modelBoundaryCurrent(p, f, c.alphaDeg);
        const double imin = modelSmallestCurrent(p, f, c.alphaDeg);
        std::vector<double> targets, emfs;
        for (double share : c.discontinuous) targets.push_back(imin + share * (igr - imin));
        if (c.nearBoundary && kNearBoundary * igr < f.Im) targets.push_back(kNearBoundary * igr);
        for (double share : c.continuous)
            if (share * f.Im > igr) targets.push_back(share * f.Im);
        if (refusals[k].empty())
            for (double target : targets)
                if (auto model = modelAtCurrent(p, f, c.alphaDeg, target))
                    emfs.push_back(model->backEmf);
        emfs.insert(emfs.end(), c.backEmfs.begin(), c.backEmfs.end());
        if (!refusals[k].empty() && emfs.empty()) emfs.push_back(NAN); // one row says why
        for (double emf : emfs) {
            ComparedPoint point;
            point.caseIndex = k;
            point.circuit = c.circuit;
            point.alphaDeg = c.alphaDeg;
            point.backEmf = emf;
            if (!refusals[k].empty()) {
                point.problem = refusals[k];
                jobOfPoint.push_back(npos);
            } else {
                jobOfPoint.push_back(jobs.size());
                jobs.push_back(
                    makeJob(jobName(caseTag(c), c.alphaDeg, "point", static_cast<int>(jobs.size())),
                            states[k], c.alphaDeg, emf));
            }
            report.points.push_back(point);
        }
    }
    std::vector<SimulationOutcome> outcomes;
    auto takePoints = [&] {
        for (size_t i = 0; i < report.points.size(); ++i) {
            if (jobOfPoint[i] == npos) continue;
            ComparedPoint& point = report.points[i];
            const SimulationOutcome& outcome = outcomes[jobOfPoint[i]];
            if (!outcome) {
                point.problem = outcome.why();
                continue;
            }
            const SimulationResult& r = *outcome;
            const State& s = states[point.caseIndex];
            point.simulated = true;
            point.current = r.last.current;
            point.converterVoltage = r.last.converterVoltage;
            point.motorVoltage = r.last.motorVoltage;
            point.settled = settled(r);
            point.simRegime = regimeOf(r);
            auto model = modelAtCurrent(s.params, s.factors, point.alphaDeg, point.current);
            point.modelKnown = model.has_value();
            if (model) point.model = *model;
            point.energy = simulatedEnergy(r);
            point.modelEnergy = engine::powerFactors(s.params, point.alphaDeg, point.current);
            if (point.simRegime == Regime::continuous && point.energy && point.energy->gammaDeg)
                point.explained = explainDeviation(s.params, point.alphaDeg, point.current,
                                                   *point.energy->gammaDeg);
        }
    };

    // Boundary searches, side by side: each round shares the workers among
    // the searches still open; the first round also runs the points.
    std::vector<BoundarySearch> searches;
    for (size_t k = 0; k < plan.cases.size(); ++k) {
        const ValidationCase& c = plan.cases[k];
        if (!c.boundary) continue;
        BoundarySearch s;
        s.c = &c;
        s.tag = caseTag(c);
        s.state = states[k];
        const Parameters& p = s.state.params;
        const Factors& f = s.state.factors;
        s.modelIgr = modelBoundaryCurrent(p, f, c.alphaDeg);
        s.result.caseIndex = k;
        s.result.circuit = c.circuit;
        s.result.alphaDeg = c.alphaDeg;
        s.result.modelCurrent = s.modelIgr;
        auto atBoundary = modelAtCurrent(p, f, c.alphaDeg, s.modelIgr);
        auto above = modelAtCurrent(p, f, c.alphaDeg, (1 + kBracketShare) * s.modelIgr);
        if (!refusals[k].empty()) {
            s.done = true;
            s.result.problem = refusals[k];
        } else if (!(s.modelIgr > 0) || !atBoundary || !above) {
            s.done = true;
            s.result.problem = "the model has no boundary current at this angle";
        } else {
            const double centre = atBoundary->backEmf;
            s.width = std::max(std::abs(above->backEmf - centre), 1e-3 * std::abs(f.Ud));
            s.emfLow = centre - s.width;
            s.emfHigh = centre + s.width;
            s.width *= 2;
        }
        searches.push_back(std::move(s));
    }
    for (int round = 0; round < kMaxBoundaryRounds; ++round) {
        std::vector<SimulationJob> roundJobs;
        std::vector<std::pair<size_t, double>> owners;
        size_t open = 0;
        for (const auto& s : searches) open += !s.done;
        if (open == 0 && (round > 0 || jobs.empty())) break;
        const int each =
            std::max(3, static_cast<int>(simulator.workers() / std::max<size_t>(open, 1)));
        if (round == 0) roundJobs = jobs;
        for (size_t k = 0; k < searches.size(); ++k) {
            BoundarySearch& s = searches[k];
            if (s.done) continue;
            std::vector<double> emfs;
            if (round == 0) {
                // Both ends of the first bracket and points between them.
                for (int i = 0; i < each; ++i)
                    emfs.push_back(s.emfLow + (s.emfHigh - s.emfLow) * i / (each - 1));
            } else {
                emfs = nextEmfs(s, each);
            }
            for (double emf : emfs) {
                roundJobs.push_back(makeJob(jobName(s.tag, s.c->alphaDeg, "boundary", s.names++),
                                            s.state, s.c->alphaDeg, emf));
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
            if (!results[j]) {
                s.done = true;
                s.result.problem = results[j].why();
                continue;
            }
            s.runs[owners[j].second] = *std::move(results[j]);
        }
        for (BoundarySearch& s : searches) {
            if (s.done) continue;
            if (!updateBracket(s)) {
                // The regimes alternate: the bracket has come down to where the
                // smallest current of a period is within the simulation's own
                // noise of zero. The band where they alternate is the result.
                mixedBand(s);
                continue;
            }
            if (!s.bracketed) {
                if (round + 1 == kMaxBoundaryRounds)
                    s.result.problem = std::string("the simulated current ") +
                                       (std::isnan(s.emfLow) ? "stops" : "is continuous") +
                                       " all over the widened bracket";
                continue;
            }
            const double iLow = s.runs[s.emfLow].last.current;
            const double iHigh = s.runs[s.emfHigh].last.current;
            s.result.found = true;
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

std::vector<std::string> validationFailures(const ValidationReport& report) {
    std::vector<std::string> out;
    char buf[320];
    auto setOf = [&](size_t k) {
        return k < report.cases.size() && report.cases[k].set != "defaults"
                   ? " (" + report.cases[k].set + ")"
                   : std::string();
    };
    for (const ComparedPoint& p : report.points) {
        std::snprintf(buf, sizeof buf, "%s%s %g deg, back-EMF %.4f V: ", circuitTag(p.circuit),
                      setOf(p.caseIndex).c_str(), p.alphaDeg, p.backEmf);
        const std::string where = buf;
        if (!p.simulated) {
            out.push_back(where + p.problem);
            continue;
        }
        if (!p.settled) out.push_back(where + "the means had not settled");
        if (!p.modelKnown) {
            out.push_back(where + "below the model's smallest current");
            continue;
        }
        if (p.simRegime != p.model.regime) {
            if (limitsOf(report, p.caseIndex).regimesMayDiffer) continue;
            out.push_back(where + "regime " + regimeName(p.simRegime) + " in the simulation, " +
                          regimeName(p.model.regime) + " in the model");
            continue;
        }
        const Limits& limits = limitsOf(report, p.caseIndex);
        const double limit = p.model.regime == Regime::discontinuous ? limits.discontinuousPercent
                                                                     : limits.continuousPercent;
        auto beyond = [&](double sim, double model) {
            return std::abs(deviationPercent(sim, model)) > limit &&
                   !(std::abs(sim - model) <= limits.volts);
        };
        if (beyond(p.converterVoltage, p.model.converterVoltage) ||
            beyond(p.motorVoltage, p.model.motorVoltage)) {
            std::snprintf(buf, sizeof buf,
                          "deviation %.4f %% (Upr), %.4f %% (Udv) beyond %.1f %%%s",
                          deviationPercent(p.converterVoltage, p.model.converterVoltage),
                          deviationPercent(p.motorVoltage, p.model.motorVoltage), limit,
                          limits.volts > 0 ? " and its volts" : "");
            out.push_back(where + buf);
        }
    }
    for (const BoundaryResult& b : report.boundaries) {
        std::snprintf(buf, sizeof buf, "%s%s %g deg, boundary current: ", circuitTag(b.circuit),
                      setOf(b.caseIndex).c_str(), b.alphaDeg);
        const std::string where = buf;
        if (!b.found) {
            out.push_back(where + b.problem);
            continue;
        }
        const double d = deviationPercent(b.simCurrent, b.modelCurrent);
        if (std::abs(d) > limitsOf(report, b.caseIndex).boundaryPercent) {
            std::snprintf(buf, sizeof buf, "%.4f A simulated, %.4f A in the model (%.4f %%)",
                          b.simCurrent, b.modelCurrent, d);
            out.push_back(where + buf);
        }
        if (!b.problem.empty()) out.push_back(where + b.problem);
    }
    return out;
}

} // namespace tolv::spice
