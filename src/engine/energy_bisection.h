#pragma once
// The bisection of the conduction angle that the energy run makes for a
// target current: at the minimum-current search and at the no-load point.
#include <cmath>

#include "engine/search_path.h"

#include "engine/state.h"

namespace tolv::engine {

// What the passes of one minimum-current search share: the path of their trials
// (see search_path.h; a trial at an angle already computed is taken over, the same
// angle giving the same EMF and current, so nothing changes but the time) and the
// terms of the relation that depend on the phase angles only.
struct TrialCache {
    SearchPath path;
    double B = std::nan(""), B1 = std::nan(""), sinB1 = 0, cosB = 0;
    // Trials on the path now.
    int trials() const { return path.count(); }
};

// With the phase angles work.B, work.B1 and the bracket work.lmin ... work.lmax:
// while the last current ic is farther than work.Imine from the target, l is
// the middle of the bracket, e1 and ic receive E1(l) and I(l), and the bracket
// keeps the half where the target lies. The test comes before each step, so a
// start value ic within the tolerance makes no step. False when the target is
// not met within kMaxHalvings halvings or a trial is not a finite number.
bool bisectForCurrent(State& state, double target, double& e1, double& ic,
                      TrialCache* cache = nullptr);

} // namespace tolv::engine
