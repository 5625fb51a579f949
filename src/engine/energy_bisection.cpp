#include "engine/energy_bisection.h"

#include <cmath>
#include <utility>

#include "engine/conduction.h"

namespace tolv::engine {

namespace {

// The conduction relation at fixed phase angles, with the terms that do not
// depend on the conduction angle taken once, at the first trial that needs
// them (a bisection whose trials are all known needs none). The expressions
// are those of backEmf and meanCurrent, so the results are the same to the
// last bit.
class Conduction {
public:
    Conduction(const Factors& factors, double b, double b1) : f(factors), B(b), B1(b1) {}
    double emf(double l) {
        takeAngleTerms();
        const double decay = std::exp(-f.Qe * l);
        return f.Vp1 * (std::sin(B1 + l) - sinB1 * decay) / (1 - decay);
    }
    double current(double l, double e1) {
        takeAngleTerms();
        return f.Vp * ((cosB - std::cos(B + l)) - e1 * l / f.E);
    }

private:
    void takeAngleTerms() {
        if (taken) return;
        sinB1 = std::sin(B1);
        cosB = std::cos(B);
        taken = true;
    }
    const Factors& f;
    double B, B1, sinB1 = 0, cosB = 0;
    bool taken = false;
};

} // namespace

bool bisectForCurrent(State& state, double target, double& e1, double& ic, TrialCache* cache) {
    WorkingValues& w = state.work;
    Conduction relation(state.factors, w.B, w.B1);
    if (cache) cache->next.clear();
    for (int halvings = 0; !(std::fabs(target - ic) <= w.Imine); ++halvings) {
        if (halvings == kMaxHalvings || !std::isfinite(ic)) return false;
        w.l = (w.lmax + w.lmin) / 2;
        const size_t step = static_cast<size_t>(halvings);
        if (cache && step < cache->last.size() && cache->last[step].l == w.l) {
            e1 = cache->last[step].e1;
            ic = cache->last[step].current;
        } else {
            e1 = relation.emf(w.l);
            ic = relation.current(w.l, e1);
        }
        if (cache) cache->next.push_back({w.l, e1, ic});
        if (ic > target)
            w.lmax = w.l;
        else
            w.lmin = w.l;
    }
    // A pass without a step leaves the trials of the one before for the next.
    if (cache && !cache->next.empty()) std::swap(cache->last, cache->next);
    return true;
}

} // namespace tolv::engine
