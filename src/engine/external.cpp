#include "engine/external.h"

#include <array>
#include <cmath>

#include "engine/conduction.h"
#include "engine/conduction_at_angle.h"
#include "engine/external_table.h"
#include "engine/table_store.h"
#include "engine/trig.h"

namespace tolv::engine {

namespace {

// Tolerance of the point bisections, A.
constexpr double kPointTolerance = 0.005;

bool finite(double v) {
    return std::isfinite(v);
}

ExternalOutcome invalid(State& state) {
    state.work.CorrectData = false;
    writeInvalidDataTable(state.table);
    return ExternalOutcome::invalid;
}

// The trials of the last bisection of the minimum-current search. Its passes
// start from the same bracket with targets 0.005 A apart, so they halve through
// the same conduction angles down to where their targets part; a trial at an
// angle already computed is taken over (the relation gives the same values for
// the same angle, so only the time changes).
class LastPassTrials {
public:
    explicit LastPassTrials(const ConductionAtAngle& relation) : relation_(relation) {}

    // The trial at halving h of this pass, at conduction angle l.
    ConductionAtAngle::Point at(int h, double l) {
        const std::array<Trial, kMaxHalvings>& last = passes_[1 - current_];
        const bool known = h < lastCount_ && last[h].l == l;
        const Trial trial = known ? last[h] : Trial{l, relation_.at(l)};
        passes_[current_][h] = trial;
        count_ = h + 1;
        return trial.point;
    }
    // Ends a pass: its trials are the ones the next pass can take over.
    void endPass() {
        if (count_ == 0) return;
        current_ = 1 - current_;
        lastCount_ = count_;
        count_ = 0;
    }

private:
    struct Trial {
        double l;
        ConductionAtAngle::Point point;
    };
    const ConductionAtAngle& relation_;
    // The trials of this pass and of the last one, in turn.
    std::array<std::array<Trial, kMaxHalvings>, 2> passes_;
    int current_ = 0, count_ = 0, lastCount_ = 0;
};

// Minimum-current search: steps the trial current down from Igr to Iyg by
// Imine and, while the angle is not below Amin, bisects the conduction angle
// for it; Imint ends as the current of the last bisection made.
void searchMinimumCurrent(State& state, double alpha, const ConductionAtAngle& relation) {
    const Parameters& p = state.params;
    Factors& f = state.factors;
    WorkingValues& w = state.work;
    LastPassTrials trials(relation);
    // Amin depends on E1min only, which a pass without halvings leaves as it was.
    bool aminKnown = false;
    double aminOfE1min = 0;
    f.Imin = w.Igr;
    for (long pass = 0; f.Imin > f.Iyg && pass < kMaxMinimumCurrentPasses; ++pass) {
        // Below Amin the loop would only count down to Iyg, changing nothing.
        if (!(alpha >= w.Amin)) break;
        w.lmax = fullConduction(p);
        w.lmin = alpha >= w.Aminm ? 0 : (w.Aminm - alpha) * 2 * kPi / 180;
        for (int h = 0; std::fabs(w.Imint - f.Imin) > w.Imine && h < kMaxHalvings; ++h) {
            w.l = (w.lmax + w.lmin) / 2;
            const ConductionAtAngle::Point trial = trials.at(h, w.l);
            w.E1min = trial.E1;
            w.Imint = trial.I;
            aminKnown = false;
            if (w.Imint > f.Imin)
                w.lmax = w.l;
            else
                w.lmin = w.l;
        }
        trials.endPass();
        if (!aminKnown) {
            aminOfE1min = (arcsinRad(w.E1min / f.E) - (kHalfPi - kPi / p.m)) * 180 / kPi;
            aminKnown = true;
        }
        w.Amin = aminOfE1min;
        f.Imin = f.Imin - w.Imine;
    }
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

ExternalOutcome computeExternalCurve(State& state, int k) {
    const Parameters& p = state.params;
    Factors& f = state.factors;
    RunSettings& run = state.run;
    auto& r = state.results;
    WorkingValues& w = state.work;
    w.a = k;
    w.CorrectData = true;

    // 1. The angle of the curve.
    double alpha;
    if (run.WhatGiven == 1) {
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
    return ExternalOutcome::ok;
}

} // namespace tolv::engine
