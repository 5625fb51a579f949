#pragma once
// The path of the bisections of a minimum-current search. Its passes halve the
// same starting bracket of the conduction angle for targets a small step apart,
// so they go through the same trials down to where their targets part. The path
// keeps, for each halving, the trial (angle, back-EMF, current), the bracket it
// was taken in and the way the bracket went; a pass takes a trial over where its
// angle is the one on the path (the relation gives the same values for the same
// angle), and starts at the first halving where it may leave the path: before
// that one every trial is met again, sends the bracket the same way and lets the
// pass go on, so replaying those halvings would change nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/conduction.h"

namespace tolv::engine {

class SearchPath {
public:
    struct Trial {
        double l, E1, I;
        double lmin, lmax; // the bracket l halves
        bool above;        // the current was above the target: the bracket kept its lower half
        bool aminKnown;    // amin holds the minimum angle of E1
        double amin;
    };

    // `tolerance`: a pass ends when its current is within that of its target.
    explicit SearchPath(double tolerance = 0) : tolerance_(tolerance) {}
    // A path for passes with another tolerance starts empty.
    void useTolerance(double tolerance) {
        if (tolerance == tolerance_) return;
        tolerance_ = tolerance;
        count_ = 0;
        stale_ = 0;
    }

    int count() const { return count_; }
    Trial& trial(int h) { return trials_[static_cast<std::size_t>(h)]; }

    // The trial at halving h, at angle l of the bracket lmin ... lmax: the one on
    // the path, or a new one from relation(l) that ends the path there.
    template <class Relation>
    Trial& at(int h, double lmin, double lmax, double l, Relation&& relation) {
        Trial& t = trial(h);
        if (h < count_ && t.l == l) return t;
        const auto point = relation(l);
        t = Trial{l, point.first, point.second, lmin, lmax, false, false, 0};
        count_ = h + 1;
        changedFrom(h);
        return t;
    }

    // The way the bracket went at halving h; a new way ends the path there.
    void decide(int h, bool above) {
        Trial& t = trial(h);
        if (t.above == above) return;
        t.above = above;
        count_ = h + 1;
        changedFrom(h);
    }

    // The first halving at which a pass toward `target` may leave the path (its
    // trial sends the bracket the other way, or is close enough to end the pass);
    // count() when none may.
    int firstDeparture(double target) {
        if (std::isnan(target)) return 0;
        refresh();
        const auto end = static_cast<std::ptrdiff_t>(count_);
        const auto byUpper = std::partition_point(upper_.begin(), upper_.begin() + end,
                                                  [&](double bound) { return bound < target; }) -
                             upper_.begin();
        const auto byLower = std::partition_point(lower_.begin(), lower_.begin() + end,
                                                  [&](double bound) { return bound > target; }) -
                             lower_.begin();
        return static_cast<int>(std::min(byUpper, byLower));
    }

private:
    void changedFrom(int h) { stale_ = std::min(stale_, h); }

    // A trial below its target stays below lower targets until the target comes
    // within the tolerance of it; one above them stays above. The bounds, with a
    // margin for rounding, say from which target on that may end: the largest
    // target for the trials below, the smallest for those above, each the extreme
    // over the halvings up to there, so that the first departure is found by
    // halving too.
    void refresh() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (int h = stale_; h < count_; ++h) {
            const Trial& t = trials_[static_cast<std::size_t>(h)];
            const double margin = 1e-9 * (1 + std::fabs(t.I) + tolerance_);
            double up = -inf, low = inf;
            if (!std::isfinite(t.I))
                up = inf; // such a trial ends every pass that meets it
            else if (t.above)
                low = t.I - tolerance_ - margin;
            else
                up = t.I + tolerance_ + margin;
            const auto i = static_cast<std::size_t>(h);
            upper_[i] = h == 0 ? up : std::max(upper_[i - 1], up);
            lower_[i] = h == 0 ? low : std::min(lower_[i - 1], low);
        }
        stale_ = count_;
    }

    double tolerance_;
    std::array<Trial, kMaxHalvings> trials_;
    std::array<double, kMaxHalvings> upper_, lower_;
    int count_ = 0;
    int stale_ = 0;
};

} // namespace tolv::engine
