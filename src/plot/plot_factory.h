#pragma once
// The plot that a graph selection names: gsOut the external plot, gsEnerg the energy
// plot with its variant in `sub`, gsAdjust the regulation plot with its variant.
#include <memory>

#include "plot/plot.h"

namespace tolv::plot {

// Nothing for a selection that names no plot.
std::unique_ptr<Plot> makePlot(engine::State& state, GraphUnit& unit, engine::TGraphSelect select);

} // namespace tolv::plot
