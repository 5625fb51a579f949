#pragma once
// How many points of a curve a plot may read: tmax[k] within the columns the result
// arrays have, so that a count left over from another run never reads past a row.
#include <algorithm>

#include "engine/state.h"

namespace tolv::plot {

inline int pointCount(const engine::State& state, int k) {
    if (!decltype(state.results.tmax)::contains(k)) return 0;
    return std::clamp<int>(state.results.tmax[k], 0, 50);
}

} // namespace tolv::plot
