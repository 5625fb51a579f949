#include "engine/external_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/count_down.h"
#include "engine/external.h"
#include "engine/pass_skipping.h"
#include "engine/search_path.h"
#include "engine/trig.h"

namespace tolv::engine {

namespace {

// Minimum-current search: steps the trial current down from Igr to Iyg by
// Imine and, while the angle is not below Amin, bisects the conduction angle
// for it; Imint ends as the current of the last bisection made. The passes go
// along one search path (see search_path.h), and the values they change are
// kept here and written to the state once, at the end.
class MinimumCurrentSearch {
public:
    MinimumCurrentSearch(State& state, double alpha, const ConductionAtAngle& relation)
        : f_(state.factors), w_(state.work), alpha_(alpha), relation_(relation),
          full_(fullConduction(state.params)),
          start_(alpha >= w_.Aminm ? 0 : (w_.Aminm - alpha) * 2 * kPi / 180), Imine_(w_.Imine),
          aminShift_(kHalfPi - kPi / state.params.m),
          clearlyBelow_(std::sin(alpha * kPi / 180 + aminShift_) - 1e-9),
          path_(std::make_unique<SearchPath>(w_.Imine)) {}

    SearchEnd run(SearchPasses passes) {
        double Imin = w_.Igr;
        long pass = 0;
        if (passes == SearchPasses::fromDecidingWindow) {
            const CountDown targets(w_.Igr, Imine_, w_.Iyg, kWholeCountDown);
            if (targets.advances()) {
                targets_ = &targets;
                const long count = targets.firstAtOrBelow(w_.Iyg, true);
                auto spread = [&](long a, long b) { return targets.at(a) - targets.at(b); };
                if (auto resume = resumptionOf(*this, count, Imine_, spread)) {
                    pass = resume->pass;
                    Imin = targets.at(pass);
                    takeUpAfter(resume->before);
                }
                targets_ = nullptr;
            }
        }
        return {makePasses(Imin), pass};
    }

    // What pass_skipping.h asks of a search.
    Bisected bisect(long pass) {
        const double target = targets_->at(pass);
        double l = 0, E1 = 0, I = std::numeric_limits<double>::max();
        double lmin = 0, lmax = 0;
        bisectPass(target, l, E1, I, lmin, lmax);
        return {l, E1, I, std::fabs(I - target) <= Imine_};
    }
    bool stops(const Bisected& b) const {
        return !aminBelowAlpha(b.E1) && !(alpha_ >= aminOf(b.E1));
    }
    bool bisects(double I, long pass) const { return std::fabs(I - targets_->at(pass)) > Imine_; }

private:
    double aminOf(double E1) const { return (arcsinRad(E1 / f_.E) - aminShift_) * 180 / kPi; }
    // Amin only matters against alpha until the end: a back-EMF clearly below
    // the one whose Amin is alpha gives an Amin below alpha, and the exact value
    // is taken only where it decides, or at the end.
    bool aminBelowAlpha(double E1) const { return E1 / f_.E < clearlyBelow_; }

    // One pass toward `target` from the full bracket: when the last current I
    // is not within Imine of it, the halvings along the path until one is.
    // Returns the halving of the last trial, -1 when there was none.
    int bisectPass(double target, double& l, double& E1, double& I, double& lmin, double& lmax) {
        auto evaluate = [this](double angle) {
            const ConductionAtAngle::Point point = relation_.at(angle);
            return std::pair{point.E1, point.I};
        };
        lmax = full_;
        lmin = start_;
        int h = 0;
        int last = -1;
        if (std::fabs(I - target) > Imine_) {
            // The halvings before the first departure are those of the path.
            h = path_->firstDeparture(target);
            if (h > 0) {
                const SearchPath::Trial& before = path_->trial(h - 1);
                l = before.l, E1 = before.E1, I = before.I;
                last = h - 1;
                if (h < path_->count())
                    lmin = path_->trial(h).lmin, lmax = path_->trial(h).lmax;
                else if (before.above)
                    lmin = before.lmin, lmax = before.l;
                else
                    lmin = before.l, lmax = before.lmax;
            }
        }
        for (; std::fabs(I - target) > Imine_ && h < kMaxHalvings; ++h) {
            l = (lmax + lmin) / 2;
            const SearchPath::Trial& trial = path_->at(h, lmin, lmax, l, evaluate);
            E1 = trial.E1;
            I = trial.I;
            last = h;
            const bool above = I > target;
            path_->decide(h, above);
            if (above)
                lmax = l;
            else
                lmin = l;
        }
        return last;
    }

    // The values as a bisection that ended at `b` and did not stop the search
    // leaves them.
    void takeUpAfter(const Bisected& b) {
        l_ = b.l, E1min_ = b.E1, Imint_ = b.I;
        aminBelow_ = aminBelowAlpha(b.E1);
        aminKnown_ = !aminBelow_;
        if (aminKnown_) Amin_ = aminOf(b.E1);
    }

    // False when the count-down stands still (a step below the spacing of the
    // trial current): the search would never end.
    bool makePasses(double Imin) {
        const double Iyg = w_.Iyg;
        double lmax = w_.lmax, lmin = w_.lmin;
        bool advances = true;
        while (Imin > Iyg) {
            // Below Amin the loop would only count down to Iyg, changing nothing.
            if (!aminBelow_ && !(alpha_ >= Amin_)) break;
            const int last = bisectPass(Imin, l_, E1min_, Imint_, lmin, lmax);
            if (last >= 0) {
                SearchPath::Trial& trial = path_->trial(last);
                if (trial.aminKnown) {
                    Amin_ = trial.amin;
                    aminKnown_ = true, aminBelow_ = false;
                } else if (aminBelowAlpha(E1min_)) {
                    aminKnown_ = false, aminBelow_ = true;
                } else {
                    Amin_ = trial.amin = aminOf(E1min_);
                    trial.aminKnown = aminKnown_ = true, aminBelow_ = false;
                }
            } else if (!aminKnown_ && !aminBelow_) {
                if (aminBelowAlpha(E1min_))
                    aminBelow_ = true;
                else
                    Amin_ = aminOf(E1min_), aminKnown_ = true;
            }
            const double next = Imin - Imine_;
            if (next == Imin) {
                advances = false;
                break;
            }
            Imin = next;
        }
        if (aminBelow_) Amin_ = aminOf(E1min_);
        w_.lmax = lmax, w_.lmin = lmin, w_.l = l_;
        w_.E1min = E1min_, w_.Imint = Imint_, w_.Amin = Amin_;
        w_.Imin = Imin;
        return advances;
    }

    const Factors& f_;
    WorkingValues& w_;
    const double alpha_;
    const ConductionAtAngle& relation_;
    const double full_, start_, Imine_, aminShift_, clearlyBelow_;
    std::unique_ptr<SearchPath> path_;
    const CountDown* targets_ = nullptr;
    // The values the passes carry from one to the next.
    double l_ = w_.l, E1min_ = w_.E1min, Imint_ = w_.Imint, Amin_ = w_.Amin;
    // Amin depends on E1min only, which a pass without halvings leaves as it was.
    // Known: Amin is that of E1min; below: that one is surely below alpha, all the
    // next pass asks, and is taken at the end. Neither: Amin is the one given.
    bool aminKnown_ = false, aminBelow_ = false;
};

} // namespace

SearchEnd searchExternalMinimumCurrent(State& state, double alpha,
                                       const ConductionAtAngle& relation, SearchPasses passes) {
    return MinimumCurrentSearch(state, alpha, relation).run(passes);
}

} // namespace tolv::engine
