#include "app/graph_screen_runner.h"

#include <memory>

#include "plot/graph_unit.h"
#include "plot/schedules.h"

namespace tolv::app {

namespace {

// The graph unit lives as long as the program: the external plot's previous point
// carries over from one showing to the next. One per font registry (one program).
plot::GraphUnit& unitFor(const ProgramEnvironment& environment) {
    static std::unique_ptr<plot::GraphUnit> unit;
    static const bgi::FontRegistry* fonts = nullptr;
    if (!unit || fonts != environment.fonts) {
        unit = std::make_unique<plot::GraphUnit>(*environment.fonts, environment.GraphicsFont,
                                                 environment.ExeDir);
        fonts = environment.fonts;
    }
    return *unit;
}

} // namespace

GraphScreenRunner programGraphScreen(const ProgramEnvironment& environment) {
    if (environment.graphScreen) return environment.graphScreen;
    return [environment](engine::State& state, engine::TGraphSelect select, std::string& error) {
        if (!environment.fonts) {
            error = "шрифт графического экрана не загружен";
            return false;
        }
        state.run.GraphSelect = select;
        plot::ShowResult shown = plot::showSelectedGraph(state, unitFor(environment));
        if (!shown.shown) error = shown.error;
        return shown.shown;
    };
}

} // namespace tolv::app
