#include "engine/energy_bisection.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/conduction.h"

namespace tolv::engine {

namespace {

// The conduction relation at fixed phase angles, with the terms that do not
// depend on the conduction angle taken once, at the first trial that needs
// them (a bisection whose trials are all known needs none), or from the cache
// of the search. The expressions are those of backEmf and meanCurrent, so the
// results are the same to the last bit.
class Conduction {
public:
    Conduction(const Factors& factors, double b, double b1, TrialCache* cache = nullptr)
        : f(factors), B(b), B1(b1), cache_(cache) {
        if (cache_ != nullptr &&
            std::bit_cast<std::uint64_t>(cache_->B) == std::bit_cast<std::uint64_t>(B) &&
            std::bit_cast<std::uint64_t>(cache_->B1) == std::bit_cast<std::uint64_t>(B1)) {
            sinB1 = cache_->sinB1;
            cosB = cache_->cosB;
            taken = true;
        }
    }
    double emf(double l) {
        takeAngleTerms();
        const double decay = std::exp(-f.Qe * l);
        return f.Vp1 * (std::sin(B1 + l) - sinB1 * decay) / (1 - decay);
    }
    double current(double l, double e1) {
        takeAngleTerms();
        return f.Vp * ((cosB - std::cos(B + l)) - e1 * l / f.E);
    }
    std::pair<double, double> operator()(double l) {
        const double e1 = emf(l);
        return {e1, current(l, e1)};
    }

private:
    void takeAngleTerms() {
        if (taken) return;
        sinB1 = std::sin(B1);
        cosB = std::cos(B);
        taken = true;
        if (cache_ != nullptr)
            cache_->B = B, cache_->B1 = B1, cache_->sinB1 = sinB1, cache_->cosB = cosB;
    }
    const Factors& f;
    double B, B1, sinB1 = 0, cosB = 0;
    TrialCache* cache_;
    bool taken = false;
};

// The bisection along the path of the search's earlier passes: it starts at the
// first halving where it may leave that path, the halvings before it being those
// of the path. The bracket and the trial values are kept here and written to the
// state once, at the end.
bool bisectAlongPath(State& state, double target, double& e1, double& ic, TrialCache& cache) {
    WorkingValues& w = state.work;
    SearchPath& path = cache.path;
    path.useTolerance(w.Imine);
    const double tolerance = w.Imine;
    Conduction relation(state.factors, w.B, w.B1, &cache);
    double lmax = w.lmax, lmin = w.lmin, l = w.l, E1 = e1, I = ic;
    auto finish = [&](bool reached) {
        w.lmax = lmax, w.lmin = lmin, w.l = l;
        e1 = E1, ic = I;
        return reached;
    };
    int h = 0;
    if (!(std::fabs(target - I) <= tolerance) && std::isfinite(I)) {
        h = path.firstDeparture(target);
        if (h > 0) {
            const SearchPath::Trial& before = path.trial(h - 1);
            l = before.l, E1 = before.E1, I = before.I;
            if (h < path.count())
                lmin = path.trial(h).lmin, lmax = path.trial(h).lmax;
            else if (before.above)
                lmin = before.lmin, lmax = before.l;
            else
                lmin = before.l, lmax = before.lmax;
        }
    }
    for (; !(std::fabs(target - I) <= tolerance); ++h) {
        if (h == kMaxHalvings || !std::isfinite(I)) return finish(false);
        l = (lmax + lmin) / 2;
        const SearchPath::Trial& trial = path.at(h, lmin, lmax, l, relation);
        E1 = trial.E1;
        I = trial.I;
        const bool above = I > target;
        path.decide(h, above);
        if (above)
            lmax = l;
        else
            lmin = l;
    }
    return finish(true);
}

} // namespace

bool bisectForCurrent(State& state, double target, double& e1, double& ic, TrialCache* cache) {
    if (cache) return bisectAlongPath(state, target, e1, ic, *cache);
    WorkingValues& w = state.work;
    Conduction relation(state.factors, w.B, w.B1);
    for (int halvings = 0; !(std::fabs(target - ic) <= w.Imine); ++halvings) {
        if (halvings == kMaxHalvings || !std::isfinite(ic)) return false;
        w.l = (w.lmax + w.lmin) / 2;
        e1 = relation.emf(w.l);
        ic = relation.current(w.l, e1);
        if (ic > target)
            w.lmax = w.l;
        else
            w.lmin = w.l;
    }
    return true;
}

} // namespace tolv::engine
