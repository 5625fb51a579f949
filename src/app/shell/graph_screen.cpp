/*
 * Supplies the function with which a run shows its graphs: the replacement from the environment if
 * there is one, else the program's own graph screen.
 */
#include "app/shell/graph_screen.h"

#include <memory>

#include "app/runs/graphs.h"
#include "plot/graph_unit.h"
#include "text/catalogue.h"
#include "text/cp866.h"

namespace tolv::app {

using namespace text::literals;

GraphScreenRunner programGraphScreen(const ProgramEnvironment& environment,
                                     std::unique_ptr<plot::GraphUnit>& unit) {
    if (environment.graphScreen) return environment.graphScreen;
    // The environment is copied but unit is captured by reference, so the caller's pointer must
    // outlive the runner; it is filled at the first showing and reused after that.
    return [environment, &unit](engine::State& state, engine::TGraphSelect select) -> os::Result<> {
        if (!environment.fonts)
            return os::failure(text::cp866ToUtf8("шрифт графического экрана не загружен"_tr));
        if (!unit)
            unit = std::make_unique<plot::GraphUnit>(
                *environment.fonts, environment.GraphicsFont,
                environment.DataDir.empty() ? environment.ExeDir : environment.DataDir);
        // showSelectedGraph takes the selection from the state, so it is stored there first.
        state.run.GraphSelect = select;
        return showSelectedGraph(state, *unit);
    };
}

} // namespace tolv::app
