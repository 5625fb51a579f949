#include "engine/external.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/conduction.h"
#include "engine/conduction_at_angle.h"
#include "engine/external_table.h"
#include "engine/search_path.h"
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

// Minimum-current search: steps the trial current down from Igr to Iyg by
// Imine and, while the angle is not below Amin, bisects the conduction angle
// for it; Imint ends as the current of the last bisection made. The passes go
// along one search path (see search_path.h), and the values they change are
// kept here and written to the state once, at the end.
void searchMinimumCurrent(State& state, double alpha, const ConductionAtAngle& relation) {
    const Parameters& p = state.params;
    Factors& f = state.factors;
    WorkingValues& w = state.work;
    const double full = fullConduction(p);
    const double start = alpha >= w.Aminm ? 0 : (w.Aminm - alpha) * 2 * kPi / 180;
    const double Imine = w.Imine, Iyg = f.Iyg;
    const double aminShift = kHalfPi - kPi / p.m;
    auto aminOf = [&](double E1) { return (arcsinRad(E1 / f.E) - aminShift) * 180 / kPi; };
    // Amin only matters against alpha until the end: a back-EMF clearly below the
    // one whose Amin is alpha gives an Amin below alpha, and the exact value is
    // taken only where it decides, or at the end.
    const double clearlyBelow = std::sin(alpha * kPi / 180 + aminShift) - 1e-9;
    auto aminBelowAlpha = [&](double E1) { return E1 / f.E < clearlyBelow; };
    auto evaluate = [&relation](double l) {
        const ConductionAtAngle::Point point = relation.at(l);
        return std::pair{point.E1, point.I};
    };
    double lmax = w.lmax, lmin = w.lmin, l = w.l;
    double E1min = w.E1min, Imint = w.Imint, Amin = w.Amin;
    double Imin = w.Igr;
    auto path = std::make_unique<SearchPath>(Imine);
    // Amin depends on E1min only, which a pass without halvings leaves as it was.
    // Known: Amin is that of E1min; below: that one is surely below alpha, all the
    // next pass asks, and is taken at the end. Neither: Amin is the one given.
    bool aminKnown = false, aminBelow = false;
    for (long pass = 0; Imin > Iyg && pass < kMaxMinimumCurrentPasses; ++pass) {
        // Below Amin the loop would only count down to Iyg, changing nothing.
        if (!aminBelow && !(alpha >= Amin)) break;
        lmax = full;
        lmin = start;
        int h = 0;
        int last = -1; // the halving that gave E1min
        if (std::fabs(Imint - Imin) > Imine) {
            // The halvings before the first departure are those of the path.
            h = path->firstDeparture(Imin);
            if (h > 0) {
                const SearchPath::Trial& before = path->trial(h - 1);
                l = before.l, E1min = before.E1, Imint = before.I;
                last = h - 1;
                if (h < path->count())
                    lmin = path->trial(h).lmin, lmax = path->trial(h).lmax;
                else if (before.above)
                    lmin = before.lmin, lmax = before.l;
                else
                    lmin = before.l, lmax = before.lmax;
            }
        }
        for (; std::fabs(Imint - Imin) > Imine && h < kMaxHalvings; ++h) {
            l = (lmax + lmin) / 2;
            const SearchPath::Trial& trial = path->at(h, lmin, lmax, l, evaluate);
            E1min = trial.E1;
            Imint = trial.I;
            last = h;
            const bool above = Imint > Imin;
            path->decide(h, above);
            if (above)
                lmax = l;
            else
                lmin = l;
        }
        if (last >= 0) {
            SearchPath::Trial& trial = path->trial(last);
            if (trial.aminKnown) {
                Amin = trial.amin;
                aminKnown = true, aminBelow = false;
            } else if (aminBelowAlpha(E1min)) {
                aminKnown = false, aminBelow = true;
            } else {
                Amin = trial.amin = aminOf(E1min);
                trial.aminKnown = aminKnown = true, aminBelow = false;
            }
        } else if (!aminKnown && !aminBelow) {
            if (aminBelowAlpha(E1min))
                aminBelow = true;
            else
                Amin = aminOf(E1min), aminKnown = true;
        }
        Imin = Imin - Imine;
    }
    if (aminBelow) Amin = aminOf(E1min);
    w.lmax = lmax, w.lmin = lmin, w.l = l;
    w.E1min = E1min, w.Imint = Imint, w.Amin = Amin;
    f.Imin = Imin;
}

// The values every point has, from its current; false when one is not finite.
bool commonPointValues(State& state, int k, int j) {
    const Parameters& p = state.params;
    Factors& f = state.factors;
    auto& r = state.results;
    const double I = r.It_[k][j];
    const double Uogr = f.U3 - f.U2 - f.c3 * I;
    f.Cam = 2 * p.Xa * p.Ktr * I / (kSqrt6 * p.U1) - std::cos(degToRad(p.D2));
    const double am = arccosDeg(f.Cam);
    if (!finite(Uogr) || !finite(am)) return false;
    r.Uogr[j] = Uogr;
    r.am_[k][j] = am;
    state.work.j = j;
    ++state.table.CountCharacterStrings;
    storeLine(state.table, state.table.CountCharacterStrings, GetCharStr(state));
    return true;
}

} // namespace

Outcome computeExternalCurve(State& state, int k) {
    const Parameters& p = state.params;
    Factors& f = state.factors;
    RunSettings& run = state.run;
    auto& r = state.results;
    WorkingValues& w = state.work;
    w.a = k;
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
    r.Ca_[k] = std::cos(degToRad(alpha));

    // 6.-7. The smallest current of the curve.
    w.Aminm = 180.0 / p.m;
    f.Iyg = 0.01;
    w.Imint = f.Iyg;
    w.Amin = 0;
    w.Imine = f.Iyg * 0.5;
    const ConductionAtAngle relation(f, ph);
    if (finite(w.Egr) && finite(w.Igr) && alpha < w.Aminm)
        searchMinimumCurrent(state, alpha, relation);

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

    // 11. Discontinuous range.
    if (w.Igr <= f.Iyg) {
        w.Igr = 0;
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
            const double Udv = E1 - f.U2 + p.R4 * I;
            const double Upr = E1 - f.U2 + f.r3 * I;
            if (!finite(I) || !finite(E1) || !finite(Udv) || !finite(Upr)) return invalid(state);
            r.It_[k][j] = I, r.E1[k][j] = E1, r.Udv[k][j] = Udv, r.Upr[k][j] = Upr;
            if (!commonPointValues(state, k, j)) return invalid(state);
            ++j;
            w.It = w.It + w.vIpr;
        }
    }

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
    return Outcome::ok;
}

} // namespace tolv::engine
