#pragma once
// The bisection of the conduction angle that the energy run makes for a
// target current: at the minimum-current search and at the no-load point.
#include <vector>

#include "engine/state.h"

namespace tolv::engine {

// The trials of the last bisection. The passes of the minimum-current search
// start from the same bracket with targets 0.005 A apart, so they often halve
// through the same conduction angles; a trial at an angle already computed is
// taken over (the same angle gives the same EMF and current, so nothing changes
// but the time).
struct TrialCache {
    struct Trial {
        double l, e1, current;
    };
    std::vector<Trial> last, next;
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
