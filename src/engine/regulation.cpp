#include "engine/regulation.h"
#include "engine/largest_angle.h"

#include <cmath>

#include "engine/conduction.h"
#include "engine/control_system.h"
#include "engine/external_table.h"
#include "engine/factors.h"
#include "engine/model_range.h"
#include "engine/number_parse.h"
#include "engine/regulation_table.h"
#include "engine/table_store.h"
#include "engine/trig.h"

namespace tolv::engine {

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

Outcome invalid(State& state, int a) {
    state.work.CorrectData = false;
    if (a >= 1 && a <= 4) state.results.tmax[a] = 0;
    regulation::writeRegulationTableFrame(state.table);
    writeInvalidDataTable(state.table);
    return Outcome::invalid;
}

struct Trial {
    double E1, I;
};

// Halves the conduction angle between work.lmin and work.lmax until the mean
// current comes within `tolerance` of `target`. The first trial is always made:
// a target within the tolerance of 0 (the least current, 0.01 A, at the
// smallest-angle tolerance) would otherwise end at no trial and keep the back-EMF
// of whatever ran before. After kMaxHalvings steps the bracket is spent and the
// last trial stands.
Trial bisect(WorkingValues& w, const Factors& f, const PhaseAngles& ph, double target,
             double tolerance, double E1) {
    Trial t{E1, 0};
    for (int h = 0; (h == 0 || std::fabs(target - t.I) > tolerance) && h < kMaxHalvings; ++h) {
        w.l = (w.lmax + w.lmin) / 2;
        t.E1 = backEmf(f, ph.B1, w.l);
        t.I = meanCurrent(f, ph.B, w.l, t.E1);
        if (t.I > target)
            w.lmax = w.l;
        else
            w.lmin = w.l;
    }
    return t;
}

// Boundary current between discontinuous and continuous conduction at an angle.
double boundaryCurrent(WorkingValues& w, const Parameters& p, const Factors& f,
                       const PhaseAngles& ph) {
    w.lmax = fullConduction(p);
    const double Egra = backEmf(f, ph.B1, w.lmax);
    return meanCurrent(f, ph.B, w.lmax, Egra);
}

// The smallest angle at which the current I can flow: scanned from 180/m down
// in steps of 1 degree; false when a value is not a finite number.
bool findSmallestAngle(State& state, double I) {
    const Parameters& p = state.params;
    const Factors& f = state.factors;
    WorkingValues& w = state.work;
    const double Alfamin = 0, Alfaminm = 180.0 / p.m, Alfae = 1;
    for (double ar = Alfaminm; ar >= Alfamin; ar -= Alfae) {
        const PhaseAngles ph = phaseAngles(p, f, ar);
        const double Igra = boundaryCurrent(w, p, f, ph);
        if (!finite(Igra)) return false;
        if (Igra <= I) {
            w.Alfat = Alfamin;
            break;
        }
        if (w.Alfat >= ar) break;
        w.lmin = (Alfaminm - ar) * kTwoPi / 180;
        w.lmax = fullConduction(p);
        const Trial t = bisect(w, f, ph, I, kSmallestAngleTolerance, w.E1min);
        if (!finite(t.E1) || !finite(t.I)) return false;
        w.E1min = t.E1;
        w.Idt = t.I;
        w.Alfat = (arcsinRad(w.E1min / f.E) - (kHalfPi - kPi / p.m)) * 180 / kPi;
        if (!finite(w.Alfat)) return false;
    }
    return true;
}

} // namespace

Outcome prepareRegulationRun(State& state) {
    CalculateFactors(state);
    const Parameters& p = state.params;
    const Factors& f = state.factors;
    WorkingValues& w = state.work;
    state.work.CorrectData = true;
    w.lmax = fullConduction(p);
    w.B = kPi - kPi / p.m;
    w.B1 = w.B - f.Q;
    const double Egr = backEmf(f, w.B1, w.lmax);
    const double Igr = meanCurrent(f, w.B, w.lmax, Egr);
    if (!factorsFinite(f) || !finite(Egr) || !finite(Igr)) return invalid(state, 0);
    w.Egr = Egr;
    w.Igr = Igr;
    return Outcome::ok;
}

ValueRange regulationCurrentRange(const Factors& factors) {
    return {factors.Iyg, factors.Im};
}

std::optional<CurrentFault> verifyRegulationCurrent(std::string_view text, const Factors& factors) {
    const ValueRange range = regulationCurrentRange(factors);
    switch (checkReal(text, range.MinVal, range.MaxVal)) {
    case RangeCheck::NotANumber:
        return CurrentFault{1, range.MinVal, range.MaxVal};
    case RangeCheck::OutOfRange:
        return CurrentFault{2, range.MinVal, range.MaxVal};
    case RangeCheck::Inside:
        break;
    }
    return std::nullopt;
}

void takeRegulationCurrent(State& state, std::string_view text) {
    if (const std::optional<double> value = parseReal(text)) state.run.Idz = *value;
}

void setRegulationCurrents(State& state) {
    auto& r = state.results;
    r.Id[1] = state.run.Idz;
    r.Id[2] = state.work.Igr;
    r.Id[3] = state.params.Ip;
    r.Id[4] = state.factors.Im;
    state.run.HowValues = 4;
}

Outcome computeRegulationCurve(State& state, int a) {
    const Parameters& p = state.params;
    const Factors& f = state.factors;
    WorkingValues& w = state.work;
    ResultArrays& r = state.results;
    TableStore& store = state.table;
    if (!factorsFinite(f)) return invalid(state, a);
    const double I = r.Id[a];

    // 1. Largest angle at this current.
    const double Amax = largestAngleAt(p, I);
    if (!finite(I) || !finite(Amax)) return invalid(state, a);
    r.Amax_[a] = Amax;

    // 2.-3. Smallest angle; above the largest boundary current the current is
    // continuous at every angle.
    const double Alfaminm = 180.0 / p.m;
    w.Alfat = 0;
    if (I <= w.Igr && !findSmallestAngle(state, I)) return invalid(state, a);

    // 4.
    w.vA = 10;
    regulation::writeRegulationTableFrame(store);
    storeLine(store, 0, regulation::regulationCaption(I));

    // 5. The regular angles 0, 10, 20, ... raised to Alfat and lowered to Amax_;
    // the arccos keeps Amax_ within 0 ... 180, so a curve has at most 20 points.
    int j = 1;
    for (w.Alfa = 0; w.Alfa <= Amax + w.vA; w.Alfa += w.vA, ++j) {
        double alpha = w.Alfa;
        if (alpha < w.Alfat) alpha = w.Alfat;
        if (alpha > Amax) alpha = Amax;
        w.Ca = std::cos(degToRad(alpha));
        const PhaseAngles ph = phaseAngles(p, f, alpha);
        const double Igra = boundaryCurrent(w, p, f, ph);
        if (!finite(Igra)) return invalid(state, a);
        double Upr = 0, Udv = 0;
        if (Igra <= I) {
            Upr = f.Ud * w.Ca - f.U2 - f.c2 * I;
            Udv = f.Ud * w.Ca - f.U2 - f.c1 * I;
        }
        // At equality the discontinuous result replaces the continuous one.
        if (Igra >= I) {
            w.lmin = alpha >= Alfaminm ? 0 : (Alfaminm - alpha) * kTwoPi / 180;
            w.lmax = fullConduction(p);
            const Trial t = bisect(w, f, ph, I, kPointTolerance, w.E1_);
            if (!finite(t.E1) || !finite(t.I)) return invalid(state, a);
            w.E1_ = t.E1;
            w.Idt = t.I;
            Udv = w.E1_ - f.U2 + p.R4 * I;
            Upr = w.E1_ - f.U2 + f.r3 * I;
        }
        if (!finite(Upr) || !finite(Udv)) return invalid(state, a);
        r.Alfa_[a][j] = alpha;
        r.Upr[a][j] = Upr;
        r.Udv[a][j] = Udv;
        storeLine(store, j, regulation::GetCharStr(state, a, j));
    }

    // 6.
    r.tmax[a] = static_cast<std::int16_t>(j - 1);
    store.CountCharacterStrings = j - 1;
    markRegulationCurve(state, a);
    return Outcome::ok;
}

void startGraphChoice(State& state) {
    state.run.GraphSelect.main = gsRegul;
    state.run.Reverse = kOneSetConverter;
}

void writeControlVoltages(State& state, int a) {
    state.table.CountCharacterStrings = 0;
    for (int p = 1; p <= state.results.tmax[a]; ++p) writeControlSystemRow(state, a, p);
}

} // namespace tolv::engine
