#pragma once
// What a calculation run works with: the application (for its dialogs and front
// windows), the program state, the printer and the graph screen.
#include <functional>
#include <string>

#include "app/printing/printer.h"
#include "engine/state.h"
#include "os/result.h"

namespace tolv::tv {
class Application;
}

namespace tolv::app {

// Shows the plot named by a selection on the graph screen until the user leaves it.
// A failure holds the reason (UTF-8) when the graph screen could not be opened.
using GraphScreenRunner = std::function<os::Result<>(engine::State&, engine::TGraphSelect)>;

class RunContext {
public:
    RunContext(tv::Application& app, engine::State& state, const Printer& printer,
               GraphScreenRunner graphs)
        : app(app), state(state), printer(printer), graphs(std::move(graphs)) {}

    tv::Application& app;
    engine::State& state;
    const Printer& printer;
    GraphScreenRunner graphs;
};

} // namespace tolv::app
