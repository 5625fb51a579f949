/*
 * Maps a graph selection to a plot object and can run that plot once from preparation to picture.
 */
#include "plot/plot_factory.h"

#include "plot/energy_plot.h"
#include "plot/external_plot.h"
#include "plot/regulation_plot.h"

namespace tolv::plot {

std::unique_ptr<Plot> makePlot(engine::State& state, GraphUnit& unit, engine::TGraphSelect select) {
    using namespace engine;
    switch (select.main) {
    case gsOut:
        return std::make_unique<ExternalPlot>(state, unit);
    case gsEnerg:
        // The variant is checked before it is converted with energy(), so a sub value of another
        // graph gives no plot.
        if (select.sub != gsEnergKPD && select.sub != gsEnergFromI && select.sub != gsEnergFromU)
            return nullptr;
        return std::make_unique<EnergyPlot>(state, unit, select.sub.energy());
    case gsAdjust:
        if (select.sub != gsAdjustFromAngle && select.sub != gsAdjustFromVoltage) return nullptr;
        return std::make_unique<RegulationPlot>(state, unit, select.sub.adjust());
    default:
        return nullptr;
    }
}

bool drawGraphOnce(engine::State& state, GraphUnit& unit, draw::Graphics& graphics, bool ColorsOn,
                   bool KeyPrompt) {
    auto plot = makePlot(state, unit, state.run.GraphSelect);
    if (!plot) return false;
    // Must precede draw, which uses the axis bounds found here. It can also change the shared
    // results in state, which stay changed after the plot is gone.
    plot->prepare();
    plot->ColorsOn = ColorsOn;
    plot->KeyPrompt = KeyPrompt;
    plot->draw(graphics);
    return true;
}

} // namespace tolv::plot
