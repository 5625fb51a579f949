#include "engine/external.h"
#include "engine/largest_angle.h"

#include <array>
#include <cmath>

#include "engine/conduction.h"
#include "engine/conduction_at_angle.h"
#include "engine/external_search.h"
#include "engine/external_table.h"
#include "engine/model_range.h"
#include "engine/table_store.h"
#include "engine/trig.h"

namespace tolv::engine {

namespace {

// Tolerance of the point bisections, A.
constexpr double kPointTolerance = 0.005;

bool finite(double v) {
    return std::isfinite(v);
}

Outcome invalid(State& state) {
    state.work.CorrectData = false;
    writeInvalidDataTable(state.table);
    return Outcome::invalid;
}

// The values every point has, from its current; false when one is not finite.
bool commonPointValues(State& state, int k, int j) {
    const Factors& f = state.factors;
    auto& r = state.results;
    const double I = r.It_[k][j];
    const double Uogr = f.U3 - f.U2 - f.c3 * I;
    const double Cam = largestAngleCosine(state.params, I); // the cosine at this point's current
    const double am = arccosDeg(Cam);
    if (!finite(Uogr) || !finite(am)) return false;
    r.Uogr[j] = Uogr;
    r.am_[k][j] = am;
    ++state.table.CountCharacterStrings;
    storeLine(state.table, state.table.CountCharacterStrings, GetCharStr(state, k, j));
    return true;
}

} // namespace

Outcome computeExternalCurve(State& state, int k, SearchPasses passes) {
    const Parameters& p = state.params;
    const Factors& f = state.factors;
    RunSettings& run = state.run;
    auto& r = state.results;
    WorkingValues& w = state.work;
    w.CorrectData = true;

    // 1. The angle of the curve.
    double alpha;
    if (run.WhatGiven == kGivenVoltages) {
        alpha = r.a_[18 + k];
        w.Uz = run.zna[18 + k];
    } else {
        alpha = run.zna[18 + k];
    }
    if (alpha <= 0.001) alpha = 0.001;
    r.a_[k] = alpha;
    if (!factorsFinite(f) || !finite(alpha)) return invalid(state);

    // 2.-5. Boundary of continuous conduction.
    const PhaseAngles ph = phaseAngles(p, f, alpha);
    w.B = ph.B, w.B1 = ph.B1;
    w.lmax = fullConduction(p);
    w.Egr = backEmf(f, ph.B1, w.lmax);
    w.Igr = meanCurrent(f, ph.B, w.lmax, w.Egr);
    w.IgrOfAngle = w.Igr;
    r.Ca_[k] = std::cos(degToRad(alpha));

    // 6.-7. The smallest current of the curve.
    w.Aminm = 180.0 / p.m;
    w.Iyg = kExternalLeastCurrent;
    w.Imint = w.Iyg;
    w.Amin = 0;
    w.Imine = w.Iyg * 0.5;
    const ConductionAtAngle relation(f, ph);
    const bool searched = finite(w.Egr) && finite(w.Igr) && alpha < w.Aminm;
    if (searched && !searchExternalMinimumCurrent(state, alpha, relation, passes).finished)
        return invalid(state);

    // 8.-9. Caption; a smallest current at or above the overload current means
    // the converter does not work at this angle.
    storeLine(state.table, 0, externalCaption(run.WhatGiven, w.Uz, alpha));
    if (!finite(w.Egr) || !finite(w.Igr) || !finite(w.Imint) || w.Imint >= f.Im)
        return invalid(state);

    // 10. Steps of both ranges.
    state.table.CountCharacterStrings = 0;
    w.Igr1 = w.Igr > f.Im ? f.Im : w.Igr;
    w.vIpr = (w.Igr1 - w.Imint) / (run.HowPoints - 1);
    w.vInep = (f.Im - w.Igr) / (run.HowPoints - 1);
    int j = 1;
    // Each range gives at most HowPoints points; the count also guards against
    // a step too small to advance the current.
    const int rangePoints = run.HowPoints;

    // 11. Discontinuous range. A point at current I and back-EMF E1 is stored with its
    // voltages and the values every point has; false when any of them is not finite.
    const auto storeDiscontinuousPoint = [&](double I, double E1) {
        const double Udv = E1 - f.U2 + p.R4 * I;
        const double Upr = E1 - f.U2 + f.r3 * I;
        if (!finite(I) || !finite(E1) || !finite(Udv) || !finite(Upr)) return false;
        r.It_[k][j] = I, r.E1[k][j] = E1, r.Udv[k][j] = Udv, r.Upr[k][j] = Upr;
        if (!commonPointValues(state, k, j)) return false;
        ++j;
        return true;
    };
    if (w.Igr <= w.Iyg) {
        w.Igr = 0;
    } else if (w.vIpr > 0 && searched && w.Igr1 - w.Imint < kPointTolerance) {
        // A range narrower than the tolerance of the point bisections: they would
        // all end at one current, which may lie below the range. Its one point
        // is the one the minimum-current search ended at.
        if (!storeDiscontinuousPoint(w.Imint, w.E1min)) return invalid(state);
    } else if (w.vIpr > 0) {
        w.It = w.Imint;
        for (int n = 0; w.It <= w.Igr1 + w.vIpr / 2 && n < rangePoints; ++n) {
            w.lmax = fullConduction(p);
            w.lmin = 0;
            double I = 0, E1 = r.E1[k][j];
            for (int h = 0; std::fabs(w.It - I) > kPointTolerance && h < kMaxHalvings; ++h) {
                w.l = (w.lmax + w.lmin) / 2;
                const ConductionAtAngle::Point trial = relation.at(w.l);
                E1 = trial.E1, I = trial.I;
                if (I <= w.It)
                    w.lmin = w.l;
                else
                    w.lmax = w.l;
            }
            if (!storeDiscontinuousPoint(I, E1)) return invalid(state);
            w.It = w.It + w.vIpr;
        }
    }

    const int discontinuous = j - 1;

    // 12. Continuous range; its first point repeats the boundary current.
    if (w.Igr < f.Im) {
        w.It = w.Igr;
        for (int n = 0; w.It <= f.Im + w.vInep / 2 && n < rangePoints; ++n) {
            const double Upr = f.Ud * r.Ca_[k] - f.U2 - f.c2 * w.It;
            const double Udv = f.Ud * r.Ca_[k] - f.U2 - f.c1 * w.It;
            if (!finite(Upr) || !finite(Udv)) return invalid(state);
            r.It_[k][j] = w.It, r.Upr[k][j] = Upr, r.Udv[k][j] = Udv;
            if (!commonPointValues(state, k, j)) return invalid(state);
            ++j;
            w.It = w.It + w.vInep;
        }
    }

    // 14.
    r.tmax[k] = static_cast<std::int16_t>(j - 1);
    markExternalCurve(state, k, discontinuous);
    return Outcome::ok;
}

} // namespace tolv::engine
