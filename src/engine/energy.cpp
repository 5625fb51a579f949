/*
 * Computes energy curves: efficiency and, depending on the mode, power factors, either over the
 * current at a fixed angle or over the voltage at a fixed current. prepareEnergyRun must come
 * first because the curves use the factors it calculates. computeEnergyCurve finds the boundary
 * and minimum currents, then adds a no-load point and the continuous range; the fixed-current path
 * runs prepareFixedCurrent and then computeFixedCurrentSweep. They share the working values in
 * state.work, so their steps depend on order. Each accepted point goes to the result arrays and
 * then to the table, and non-finite values end the curve through refuse.
 */
#include "engine/energy.h"
#include "engine/largest_angle.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/conduction.h"
#include "engine/energy_bisection.h"
#include "engine/energy_power_factors.h"
#include "engine/energy_search.h"
#include "engine/factors.h"
#include "engine/given_values.h"
#include "engine/model_range.h"
#include "engine/table_store.h"
#include "engine/trig.h"

namespace tolv::engine {

namespace {

// Puts the invalid-data notice in the table and gives the outcome to return, so every refusal
// leaves the same trace.
Outcome refuse(State& state) {
    writeEnergyInvalidData(state.table);
    return Outcome::invalid;
}

// Phase angles of alpha and the boundary values Egr, Igr at full conduction.
bool boundaryAt(State& state, double alphaDeg) {
    WorkingValues& w = state.work;
    const PhaseAngles ph = phaseAngles(state.params, state.factors, alphaDeg);
    w.B = ph.B, w.B1 = ph.B1;
    w.lmax = fullConduction(state.params);
    // Egr comes first because the boundary current Igr is computed from it.
    w.Egr = backEmf(state.factors, w.B1, w.lmax);
    w.Igr = meanCurrent(state.factors, w.B, w.lmax, w.Egr);
    return std::isfinite(w.Egr) && std::isfinite(w.Igr);
}

void writeCaption(State& state, EnergyMode mode, int a) {
    const double alpha = state.results.a_[a];
    const bool voltages = state.run.WhatGiven == kGivenVoltages;
    std::string caption;
    if (mode == EnergyMode::kpdFromCurrent)
        caption = voltages ? kpdCaptionAtVoltage(state.work.Uz, alpha) : kpdCaptionAtAngle(alpha);
    else
        caption = voltages ? allFromCurrentCaptionAtVoltage(state.work.Uz, alpha)
                           : allFromCurrentCaptionAtAngle(alpha);
    // Slot 0 holds the caption; curve rows start at 1, so the row count does not include it.
    storeLine(state.table, 0, caption);
}

void appendCurveRow(State& state, EnergyMode mode, int a, int j) {
    TableStore& store = state.table;
    // The count is raised before the row is stored, so the first row lands in slot 1. Callers
    // store the results of point j first, since the row is made from the state.
    ++store.CountCharacterStrings;
    std::string row;
    switch (mode) {
    case EnergyMode::kpdFromCurrent:
        row = GetCharStrSel0(state, a, j);
        break;
    case EnergyMode::allFromCurrent:
        row = GetCharStrSel1(state, a, j);
        break;
    case EnergyMode::allFromVoltage:
        row = GetCharStrSel2(state, a, j);
        break;
    }
    storeLine(store, store.CountCharacterStrings, row);
}

void storePowerFactors(ResultArrays& r, int a, int j, const PowerFactors& p) {
    r.Gam[a][j] = p.Gam;
    r.Fi[a][j] = p.Fi;
    r.CosFi[a][j] = p.CosFi;
    r.Vu[a][j] = p.Vu;
    r.Xi[a][j] = p.Xi;
}

// Point 1: the voltages reached at the minimum current, shown at current 0.
bool noLoadPoint(State& state, EnergyMode mode, int a) {
    WorkingValues& w = state.work;
    const Factors& f = state.factors;
    ResultArrays& r = state.results;
    // The target current and the conduction limits are set before the bisection, which is handed
    // the whole state.
    w.It = w.Imint;
    w.lmax = fullConduction(state.params);
    w.lmin = 0;
    double current = 0, emf = 0;
    if (!bisectForCurrent(state, w.It, emf, current)) return false;
    const double Udv = emf - f.U2 + state.params.R4 * current;
    const double Upr = emf - f.U2 + f.r3 * current;
    if (!std::isfinite(Udv) || !std::isfinite(Upr)) return false;
    r.E1[a][1] = emf;
    r.Udv[a][1] = Udv;
    r.Upr[a][1] = Upr;
    // The emf was found at Imint, but the point is shown as no load, so current, efficiency and
    // Gam are set to 0 instead of being computed.
    r.KPD[a][1] = 0;
    r.It_[a][1] = 0;
    r.Gam[a][1] = 0;
    if (mode == EnergyMode::allFromCurrent) {
        r.CosFi[a][1] = std::fabs(r.Ca_[a]);
        r.Vu[a][1] = idealDistortionFactor(state.params);
        r.Xi[a][1] = r.Vu[a][1] * r.CosFi[a][1];
    }
    appendCurveRow(state, mode, a, 1);
    return true;
}

// Points 2 ... of the continuous range, from Igr to Im in HowPoints steps.
// Returns the next point index, or 0 when a point has no finite values.
int continuousPoints(State& state, EnergyMode mode, int a, double alpha) {
    WorkingValues& w = state.work;
    const Factors& f = state.factors;
    ResultArrays& r = state.results;
    int j = 2;
    // Written as a negation so that a NaN also ends here; index 2 then means that only the no-load
    // point exists.
    if (!(w.Igr < f.Im)) return j;
    // Half a step of margin keeps the end point Im despite rounding in the repeated addition. With
    // Igr = 2, Im = 10 and vInep = 2 the limit is 11, so the points are 2, 4, 6, 8 and 10, and 12
    // is left out.
    for (w.It = w.Igr; w.It < f.Im + w.vInep / 2; w.It += w.vInep) {
        const double I = w.It;
        const double Upr = f.Ud * r.Ca_[a] - f.U2 - f.c2 * I;
        const double Udv = f.Ud * r.Ca_[a] - f.U2 - f.c1 * I;
        auto KPD = efficiency(state.params, f, Udv, I);
        // Tests come before the first store, so a refused point leaves nothing half written at
        // index j.
        if (!KPD || !std::isfinite(Upr) || !std::isfinite(Udv)) return 0;
        std::optional<PowerFactors> p;
        if (mode == EnergyMode::allFromCurrent) {
            p = powerFactors(state.params, alpha, I);
            if (!p) return 0;
        }
        r.It_[a][j] = I;
        r.Upr[a][j] = Upr;
        r.Udv[a][j] = Udv;
        r.KPD[a][j] = *KPD;
        if (p) storePowerFactors(r, a, j, *p);
        appendCurveRow(state, mode, a, j);
        ++j;
    }
    return j;
}

} // namespace

void prepareEnergyRun(State& state) {
    CalculateFactors(state);
    state.table.CountCharacterStrings = 0;
}

void writeEnergyFrame(State& state, EnergyMode mode) {
    writeEnergyTableFrame(state.table, mode);
    // Only kpdFromCurrent can show several curves; the other modes are held to one.
    if (mode != EnergyMode::kpdFromCurrent) state.run.HowValues = 1;
}

// The order is fixed: angle, boundary values, minimum current, then points. A refusal may come
// after the caption or some rows have been written, so callers must go by the outcome and not by
// the table.
Outcome computeEnergyCurve(State& state, EnergyMode mode, int a, SearchPasses passes) {
    WorkingValues& w = state.work;
    const Factors& f = state.factors;
    ResultArrays& r = state.results;
    state.table.CountCharacterStrings = 0;

    if (state.run.WhatGiven == kGivenVoltages) {
        // With given voltages the angle was worked out beforehand in slot a + 18, the slots
        // givenVoltageAngles fills, and zna holds the voltage; otherwise zna holds the angle
        // itself.
        r.a_[a] = r.a_[a + 18];
        w.Uz = state.run.zna[a + 18];
    } else {
        r.a_[a] = state.run.zna[a + 18];
    }
    // Zero and negative angles are raised to 0.001 degrees, and the raised value is also the one
    // shown in the caption.
    if (r.a_[a] <= 0.001) r.a_[a] = 0.001;
    const double alpha = r.a_[a];

    const bool boundaryFinite = boundaryAt(state, alpha);
    // Both point functions read this cosine from Ca_, so it must be set before they run.
    r.Ca_[a] = std::cos(degToRad(alpha));
    if (!boundaryFinite) return refuse(state);
    if (!searchEnergyMinimumCurrent(state, alpha, passes).finished) return refuse(state);
    writeCaption(state, mode, a);
    if (w.Imint >= f.Im) return refuse(state);

    // HowPoints values need one step fewer: 5 points from 2 to 10 give a step of 8 / 4 = 2.
    w.vInep = (f.Im - w.Igr) / (state.run.HowPoints - 1);
    if (w.Igr <= w.Iyg) {
        // No curve, and none of an earlier run left under its number.
        r.tmax[a] = 0;
        return Outcome::skipped;
    }
    if (!noLoadPoint(state, mode, a)) return refuse(state);
    const int next = continuousPoints(state, mode, a, alpha);
    if (next == 0) return refuse(state);
    // next is the first free index, so the last point is one before it: the no-load point and five
    // continuous ones give next = 7 and tmax = 6.
    r.tmax[a] = static_cast<std::int16_t>(next - 1);
    markEnergyCurve(state, a, mode == EnergyMode::allFromCurrent, false);
    return Outcome::ok;
}

Outcome prepareFixedCurrent(State& state) {
    WorkingValues& w = state.work;
    const Factors& f = state.factors;
    state.run.WhatGiven = kGivenCurrent;
    // The given current is passed through zna[19]; the sweep reads Idz back from there.
    state.run.zna[19] = state.run.Idz;
    w.lmax = fullConduction(state.params);
    // No control angle is given here, so B is set directly from the pulse number: m = 6 gives 5/6
    // of pi, or 150 degrees.
    w.B = kPi - kPi / state.params.m;
    w.B1 = w.B - f.Q;
    w.Egr = backEmf(f, w.B1, w.lmax);
    w.Igr = meanCurrent(f, w.B, w.lmax, w.Egr);
    state.run.HowValues = 1;
    // A boundary current that is no number (the decay of a vanishing resistance
    // rounds to nothing) bounds no current: the data do not work.
    if (!std::isfinite(w.Egr) || !std::isfinite(w.Igr)) return refuse(state);
    return Outcome::ok;
}

Outcome computeFixedCurrentSweep(State& state) {
    WorkingValues& w = state.work;
    const Factors& f = state.factors;
    const Parameters& p = state.params;
    ResultArrays& r = state.results;
    state.table.CountCharacterStrings = 0;
    state.run.Idz = state.run.zna[19];
    const double I = state.run.Idz;

    auto Un = inverterThreshold(p, f, I);
    if (!Un) return refuse(state);
    w.Un = *Un;
    w.Um = 0;
    // This is the sweep's voltage formula solved for the cosine at U = Um. With Ud = 100, U2 = 2
    // and c1 * I = 8 the zero crossing has cosine 0.1, an angle of about 84.3 degrees. CosAnt does
    // the same for -Un.
    w.CosAmt = (w.Um + f.U2 + f.c1 * I) / f.Ud;
    w.Amt = arccosDeg(w.CosAmt);
    w.CosAnt = (-w.Un + f.U2 + f.c1 * I) / f.Ud;
    w.Ant = arccosDeg(w.CosAnt);
    w.Amax = largestAngleAt(p, I);
    if (!std::isfinite(w.Amt) || !std::isfinite(w.Ant) || !std::isfinite(w.Amax))
        return refuse(state);

    int j = 1;
    w.vA = 10;
    // A crossing that no angle reaches is not inserted: at a cosine of 1 or
    // more the motor voltage stays below it from 0 degrees on, and the clamped
    // angle 0 would add an invented point. Nor is a crossing of -Un that lies
    // before the zero crossing (a negative Ud turns the sweep round).
    w.j1 = w.CosAmt >= 1 ? 1 : 0;
    w.j2 = w.CosAnt >= 1 || w.Ant < w.Amt ? 1 : 0;
    w.Alfa = 0;
    // The extra step lets the sweep end on Amax itself: with Amax = 155 the angle 160 is still
    // admitted and clamped to 155, and 170 ends the loop.
    while (w.Alfa <= w.Amax + w.vA) {
        double alpha = w.Alfa > w.Amax ? w.Amax : w.Alfa;
        w.Ca = std::cos(degToRad(alpha));
        double U = f.Ud * w.Ca - f.U2 - f.c1 * I;
        // The -Un crossing waits until the zero crossing is settled, which keeps the points in
        // rising order when both fall within one step. Alfa goes back one step so that the angle
        // just displaced is taken again on the next pass.
        if (w.j2 == 0 && w.j1 == 1 && alpha > w.Ant) {
            w.Alfa -= w.vA;
            alpha = w.Ant;
            U = -w.Un;
            w.j2 = 1;
        }
        if (w.j1 == 0 && alpha > w.Amt) {
            // Returning to the previous point repeats the displaced angle: with Amt = 84.3, the
            // pass at 90 stores 84.3, Alfa goes back to 80 and the next pass is 90 again. A
            // previous point exists, because at angle 0 this test cannot hold.
            w.Alfa = r.Alfa_[1][j - 1];
            alpha = w.Amt;
            // The voltage is set to the exact crossing value, so rounding in the arccos and cosine
            // does not shift it.
            U = w.Um;
            w.j1 = 1;
        }
        auto KPD = efficiency(p, f, U, I);
        auto factors = powerFactors(p, alpha, I);
        if (!KPD || !factors || !std::isfinite(U)) return refuse(state);
        r.Alfa_[1][j] = alpha;
        r.Udv[1][j] = U;
        r.KPD[1][j] = *KPD;
        storePowerFactors(r, 1, j, *factors);
        appendCurveRow(state, EnergyMode::allFromVoltage, 1, j);
        ++j;
        w.Alfa += w.vA;
    }
    // j is already one past the last stored point, inserted crossings included.
    r.tmax[1] = static_cast<std::int16_t>(j - 1);
    markEnergyCurve(state, 1, true, true);
    storeLine(state.table, 0, allFromVoltageCaption(state.run.Idz));
    return Outcome::ok;
}

void finishEnergyRun(State& state, EnergyMode mode) {
    // The graph is picked by the mode's value plus one, so the two enums must keep the same order.
    state.run.GraphSelect = {gsEnerg, static_cast<EnergyGraph>(static_cast<int>(mode) + 1)};
}

} // namespace tolv::engine
