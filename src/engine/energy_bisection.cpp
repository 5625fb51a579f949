#include "engine/energy_bisection.h"

#include <cmath>
#include <utility>

#include "engine/conduction.h"

namespace tolv::engine {

namespace {

// The conduction relation at fixed phase angles, with the terms that do not
// depend on the conduction angle taken once. The expressions are those of
// backEmf and meanCurrent, so the results are the same to the last bit.
struct Conduction {
    const Factors& f;
    double B, B1, sinB1, cosB;
    Conduction(const Factors& factors, double b, double b1)
        : f(factors), B(b), B1(b1), sinB1(std::sin(b1)), cosB(std::cos(b)) {}
    double emf(double l) const {
        const double decay = std::exp(-f.Qe * l);
        return f.Vp1 * (std::sin(B1 + l) - sinB1 * decay) / (1 - decay);
    }
    double current(double l, double e1) const {
        return f.Vp * ((cosB - std::cos(B + l)) - e1 * l / f.E);
    }
};

} // namespace

bool bisectForCurrent(State& state, double target, double& e1, double& ic, TrialCache* cache) {
    WorkingValues& w = state.work;
    const Conduction relation(state.factors, w.B, w.B1);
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
    if (cache) std::swap(cache->last, cache->next);
    return true;
}

} // namespace tolv::engine
