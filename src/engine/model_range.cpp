/*
 * Checks the finished points of a curve against the limits of the formulas and keeps the verdict
 * as a set of bits per point in results.Faults. The mark functions need the curve's values and
 * tmax in the result arrays first, because they compare neighbouring points and look up the last
 * one. The functions after them only read those bits and turn them into a yes or no, a list of
 * marks or note lines.
 */
#include "engine/model_range.h"

#include <algorithm>
#include <cmath>

#include "engine/largest_angle.h"
#include "engine/model_range_text.h"

namespace tolv::engine {

namespace {

// Whether the voltage rises from `before` to `after` by more than the points'
// bisections can tell apart (their current tolerance moves a voltage by a
// fraction of a volt where the curve is flat): a thousandth of it, at least 0.01 V.
bool rises(double before, double after) {
    // From 200 V the rise must exceed 0.2 V; from 5 V the floor of 0.01 V applies, as a thousandth
    // would be only 0.005 V.
    return after - before > std::max(0.01, 1e-3 * std::fabs(before));
}

std::uint16_t powerFactorFaults(const ResultArrays& r, const Parameters& p, int a, int j) {
    std::uint16_t f = 0;
    if (r.Vu[a][j] > 1) f |= kDistortionAboveOne;
    if (std::fabs(r.Xi[a][j]) > 1) f |= kPowerFactorAboveOne;
    if (r.Gam[a][j] < 0) f |= kNegativeCommutation;
    if (r.Gam[a][j] > 360.0 / p.m) f |= kOverlappingCommutations;
    return f;
}

std::uint16_t efficiencyFaults(const ResultArrays& r, int a, int j) {
    return r.KPD[a][j] < 0 || r.KPD[a][j] > 1 ? kEfficiencyOutside : 0;
}

std::uint16_t largestAngleFaults(const Parameters& p, double I) {
    // With D2 = 15 the cosine reaches 1 once the current's term reaches 1 + cos 15, about 1.966.
    return largestAngleCosine(p, I) >= 1 ? kNoLargestAngle : 0;
}

} // namespace

void markExternalCurve(State& state, int k, int discontinuous) {
    ResultArrays& r = state.results;
    for (int j = 1; j <= r.tmax[k]; ++j) {
        std::uint16_t& f = r.Faults[k][j];
        f = 0;
        f |= largestAngleFaults(state.params, r.It_[k][j]);
        if (j >= 2 && j <= discontinuous && r.It_[k][j] > r.It_[k][j - 1] &&
            (rises(r.Udv[k][j - 1], r.Udv[k][j]) || rises(r.Upr[k][j - 1], r.Upr[k][j])))
            f |= kVoltageRisesWithCurrent;
    }
}

void markEnergyCurve(State& state, int a, bool withPowerFactors, bool sweep) {
    ResultArrays& r = state.results;
    // Point 1 is cleared here too, since the next loop may start at 2 and only adds bits.
    for (int j = 1; j <= r.tmax[a]; ++j) r.Faults[a][j] = 0;
    // Point 1 of modes 0 and 1 is the no-load point: its values are set, not computed.
    for (int j = sweep ? 1 : 2; j <= r.tmax[a]; ++j) {
        std::uint16_t& f = r.Faults[a][j];
        f |= efficiencyFaults(r, a, j);
        if (withPowerFactors) f |= powerFactorFaults(r, state.params, a, j);
    }
    // The sweep has one current, Idz, so a single test does, and its result goes to the last
    // point.
    if (sweep && r.tmax[a] >= 1)
        r.Faults[a][r.tmax[a]] |= largestAngleFaults(state.params, state.run.Idz);
}

void markRegulationCurve(State& state, int a) {
    ResultArrays& r = state.results;
    for (int j = 1; j <= r.tmax[a]; ++j) {
        std::uint16_t& f = r.Faults[a][j];
        f = 0;
        // The last point is the one the run lowered to Amax_, so the missing angle is marked
        // there.
        if (j == r.tmax[a]) f |= largestAngleFaults(state.params, r.Id[a]);
        // Points raised to Alfat or lowered to Amax_ can repeat an angle; the strict comparison
        // passes over such pairs.
        if (j >= 2 && r.Alfa_[a][j] > r.Alfa_[a][j - 1] &&
            (rises(r.Udv[a][j - 1], r.Udv[a][j]) || rises(r.Upr[a][j - 1], r.Upr[a][j])))
            f |= kVoltageRisesWithAngle;
    }
}

std::vector<std::string> curveNotes(const State& state, int a, Outcome outcome) {
    if (outcome != Outcome::ok) return {};
    return modelRangeNotes(faultsOf(state, a), state.params.m);
}

bool curveLeavesModel(const State& state, int a) {
    for (int j = 1; j <= state.results.tmax[a]; ++j)
        if (state.results.Faults[a][j] != 0) return true;
    return false;
}

PointFaults faultsOf(const State& state, int a) {
    PointFaults faults;
    for (int j = 1; j <= state.results.tmax[a]; ++j) faults.push_back(state.results.Faults[a][j]);
    return faults;
}

std::vector<std::string> modelRangeNotes(const PointFaults& faults, int m) {
    std::vector<std::string> notes;
    // The notes come out in bit order, and a bit at or above kModelRangeFaultKinds would get none.
    for (int kind = 0; kind < kModelRangeFaultKinds; ++kind) {
        const std::uint16_t bit = static_cast<std::uint16_t>(1 << kind);
        std::vector<int> points;
        for (size_t j = 0; j < faults.size(); ++j)
            if (faults[j] & bit) points.push_back(static_cast<int>(j) + 1);
        if (points.empty()) continue;
        // The points as runs: 3, 5-9.
        std::string list;
        // Points 3, 5, 6, 7, 8, 9: the first pass finds no neighbour and writes "3", the second
        // extends e to the 9 and adds ", 5-9".
        for (size_t i = 0; i < points.size();) {
            size_t e = i;
            while (e + 1 < points.size() && points[e + 1] == points[e] + 1) ++e;
            if (!list.empty()) list += ", ";
            list += std::to_string(points[i]);
            if (e > i) list += "-" + std::to_string(points[e]);
            i = e + 1;
        }
        notes.push_back(modelRangeNote(static_cast<ModelRangeFault>(bit), list, m));
    }
    return notes;
}

} // namespace tolv::engine
