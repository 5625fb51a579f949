#pragma once
// The energy characteristics: efficiency, displacement factor cos F,
// distortion factor Nu, power factor X and commutation angle G of the
// converter, against the load current at given control angles or load voltages
// (modes 0 and 1), or against the control angle at a given load current
// (mode 2).
//
// The run, with its dialogs in between, calls in this order:
//   1. prepareEnergyRun(state)                  -- factors, empty table store
//   2. modes 0, 1: chooseGivenKind(state, kGivenVoltages or kGivenAngles)
//   3. writeEnergyFrame(state, mode)            -- rulers; HowValues = 1 in modes 1, 2
//   4. modes 0, 1: HowValues (mode 0), the values dialog, HowPoints
//      (given_values.h); at given voltages givenVoltageAngles(state) and the
//      angle table (control_system.h, angle_table.h)
//   5. modes 0, 1: for a = 1 ... HowValues: computeEnergyCurve(state, mode, a);
//      ok: show the table store; skipped: go on with the next value; invalid:
//      show the table store (the invalid-data table) and end the run.
//   6. mode 2: prepareFixedCurrent(state) (invalid: show the store, end the
//      run), the values dialog for the current
//      (acceptGivenValues, takeGivenValues), then computeFixedCurrentSweep(state)
//      and show the table store; invalid ends the run after it.
//   7. finishEnergyRun(state, mode)             -- GraphSelect for the final choice
#include "engine/energy_table.h"
#include "engine/outcome.h"
#include "engine/search_passes.h"
#include "engine/state.h"

namespace tolv::engine {

// Smallest current the energy run counts with (Iyg); the minimum-current
// search steps down by half of it.
inline constexpr double kEnergyLeastCurrent = 0.01;

// CalculateFactors and CountCharacterStrings = 0.
void prepareEnergyRun(State& state);

// The rulers and headings of the mode; modes 1 and 2 take one value.
void writeEnergyFrame(State& state, EnergyMode mode);

// Curve a (1 ... HowValues) of mode 0 or 1 at the angle a_[18 + a] (given
// voltages, from givenVoltageAngles) or zna[18 + a] (given angles), at least
// 0.001 degrees. Writes a_[a], Ca_[a], It_, Upr, Udv, E1 (point 1), KPD, Gam, and
// in mode 1 also Fi, CosFi, Vu, Xi [a][1 ... tmax[a]], tmax[a], the working
// values (Egr, Igr, Imint, Amin, E1min, ...), the caption in slot 0 and the rows.
// Invalid: Imint >= Im, a current that the bisection cannot reach, a division by
// zero or a result that is not a finite number.
Outcome computeEnergyCurve(State& state, EnergyMode mode, int a,
                           SearchPasses passes = SearchPasses::fromDecidingWindow);

// Mode 2 before its values dialog: WhatGiven = 3, zna[19] = Idz, HowValues = 1,
// and the boundary current Igr at 90 degrees that bounds the given current.
// Invalid (the invalid-data table in the store; the run shows it and ends) when
// Igr is not a finite number.
Outcome prepareFixedCurrent(State& state);

// Mode 2 after its values dialog: Idz = zna[19]; the sweep of the control angle
// at that current from 0 in steps of 10 degrees up to the largest angle Amax,
// with the angles Amt (motor voltage 0) and Ant (motor voltage -Un) inserted.
// Writes Alfa_, Udv, KPD, Gam, Fi, CosFi, Vu, Xi [1][1 ... tmax[1]], tmax[1],
// Un, Amt, Ant, Amax, the rows and the caption. Invalid: a zero current or a
// result that is not a finite number.
Outcome computeFixedCurrentSweep(State& state);

// GraphSelect = (gsEnerg, mode + 1) for the final choice.
void finishEnergyRun(State& state, EnergyMode mode);

} // namespace tolv::engine
