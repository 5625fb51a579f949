#include "engine/energy_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/conduction.h"
#include "engine/count_down.h"
#include "engine/energy.h"
#include "engine/energy_bisection.h"
#include "engine/pass_skipping.h"
#include "engine/trig.h"

namespace tolv::engine {

namespace {

// The count-down of the search's trial current to below `least` where no pass
// bisects any more. Step by step as the search counts, unless that would take
// more steps than a run can afford; then in one stride.
void countDown(double& Imin, double least, double step) {
    constexpr double kMostSteps = 1e7;
    if ((Imin - least) / step > kMostSteps) Imin -= (std::floor((Imin - least) / step) + 1) * step;
    while (Imin >= least) Imin -= step;
}

// The smallest current at which the converter conducts at alpha, found by
// stepping the target down from Igr while alpha is not below the angle Amin
// that the last bisection reached.
class MinimumCurrentSearch {
public:
    MinimumCurrentSearch(State& state, double alpha)
        : state_(state), f_(state.factors), w_(state.work), alpha_(alpha), m_(state.params.m),
          full_(fullConduction(state.params)),
          start_(alpha >= 180 / m_ ? 0 : (180 / m_ - alpha) * 2 * kPi / 180),
          clearlyBelow_(std::sin(alpha * kPi / 180 + (kHalfPi - kPi / m_)) - 1e-9) {}

    SearchEnd run(SearchPasses passes) {
        w_.Aminm = 180 / m_;
        w_.Iyg = kEnergyLeastCurrent;
        w_.Imint = w_.Iyg;
        w_.Amin = 0;
        w_.Imine = 0.5 * w_.Iyg;
        if (!(alpha_ < w_.Aminm)) return {true, 0};
        w_.Imin = w_.Igr;
        long pass = 0;
        if (passes == SearchPasses::fromDecidingWindow) {
            const CountDown targets(w_.Igr, w_.Imine, w_.Iyg, kWholeCountDown);
            if (targets.advances()) {
                targets_ = &targets;
                const long count = targets.firstAtOrBelow(w_.Iyg, false);
                auto spread = [&](long a, long b) { return targets.at(a) - targets.at(b); };
                const WorkingValues before = w_;
                auto resume = resumptionOf(*this, count, w_.Imine, spread);
                w_ = before;
                if (resume) {
                    pass = resume->pass;
                    w_.Imin = targets.at(pass);
                    takeUpAfter(resume->before);
                }
                targets_ = nullptr;
            }
        }
        return {makePasses(), pass};
    }

    // What pass_skipping.h asks of a search.
    Bisected bisect(long pass) {
        const double target = targets_->at(pass);
        w_.lmax = full_;
        w_.lmin = start_;
        double E1 = 0, I = std::numeric_limits<double>::max();
        const bool reached = bisectForCurrent(state_, target, E1, I, &cache_);
        return {w_.l, E1, I, reached};
    }
    bool stops(const Bisected& b) const {
        return !b.reached || (!belowAlpha(b.E1) && !(alpha_ >= aminOf(b.E1)));
    }
    bool bisects(double I, long pass) const {
        return !(std::fabs(targets_->at(pass) - I) <= w_.Imine);
    }

private:
    double aminOf(double E1) const {
        return (arcsinRad(E1 / f_.E) - (kHalfPi - kPi / m_)) * 180 / kPi;
    }
    // A back-EMF clearly below the one whose Amin is alpha gives an Amin below
    // alpha, all the passes ask; its exact value is then taken only on the way out.
    bool belowAlpha(double E1) const { return E1 / f_.E < clearlyBelow_; }

    // The values as a bisection that ended at `b` and did not stop the search
    // leaves them.
    void takeUpAfter(const Bisected& b) {
        w_.l = b.l, w_.E1min = b.E1, w_.Imint = b.I;
        noteEmf();
    }

    // Amin depends on E1min only: a pass that leaves E1min as it was leaves
    // Amin as it was.
    void noteEmf() {
        if (!aminKnown_ || std::bit_cast<std::uint64_t>(w_.E1min) != aminE1min_) {
            aminE1min_ = std::bit_cast<std::uint64_t>(w_.E1min);
            aminBelow_ = belowAlpha(w_.E1min);
            if (!aminBelow_) aminOfE1min_ = aminOf(w_.E1min);
            aminKnown_ = true;
        }
        if (!aminBelow_) w_.Amin = aminOfE1min_;
    }

    bool leave(bool done) {
        if (aminBelow_) w_.Amin = aminOf(std::bit_cast<double>(aminE1min_));
        return done;
    }

    bool makePasses() {
        while (w_.Imin >= w_.Iyg) {
            if (aminBelow_ || alpha_ >= w_.Amin) {
                w_.lmax = full_;
                w_.lmin = start_;
                if (!bisectForCurrent(state_, w_.Imin, w_.E1min, w_.Imint, &cache_))
                    return leave(false);
            }
            noteEmf();
            const double next = w_.Imin - w_.Imine;
            if (next == w_.Imin) return leave(false); // a step too small to count down
            w_.Imin = next;
            // Without a bisection E1min stays, so Amin stays and no later pass
            // bisects: only the count-down remains.
            if (!aminBelow_ && !(alpha_ >= w_.Amin)) {
                countDown(w_.Imin, w_.Iyg, w_.Imine);
                break;
            }
        }
        leave(true);
        return std::isfinite(w_.Imint);
    }

    State& state_;
    const Factors& f_;
    WorkingValues& w_;
    const double alpha_, m_, full_, start_, clearlyBelow_;
    TrialCache cache_;
    const CountDown* targets_ = nullptr;
    bool aminKnown_ = false, aminBelow_ = false;
    std::uint64_t aminE1min_ = 0;
    double aminOfE1min_ = 0;
};

} // namespace

SearchEnd searchEnergyMinimumCurrent(State& state, double alpha, SearchPasses passes) {
    return MinimumCurrentSearch(state, alpha).run(passes);
}

} // namespace tolv::engine
