#pragma once
// The plot that a graph selection names: gsOut the external plot, gsEnerg the energy
// plot with its variant in `sub`, gsAdjust the regulation plot with its variant.
#include <memory>

#include "plot/plot.h"

namespace tolv::plot {

// Nothing for a selection that names no plot.
std::unique_ptr<Plot> makePlot(engine::State& state, GraphUnit& unit, engine::TGraphSelect select);

// The picture of the plot state.run.GraphSelect names, prepared and drawn once in
// colour or black-and-white mode, without a display, with or without the screen's
// key prompt; false when no plot is named.
bool drawGraphOnce(engine::State& state, GraphUnit& unit, draw::Graphics& graphics, bool ColorsOn,
                   bool KeyPrompt = true);

} // namespace tolv::plot
