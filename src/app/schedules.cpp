/*
 * Shows a plot on the graph screen and lets the keyboard drive it until the user leaves.
 * showSelectedGraph picks an entry by the main kind in state.run.GraphSelect; the entries fix that
 * kind and share showMain, which makes the plot, and show, which opens the screen and starts
 * runKeyLoop. The display is moved down this chain, so it serves one showing.
 */
#include "app/schedules.h"

#include "plot/plot_factory.h"

namespace tolv::app {

namespace {

// Success means the graph was shown and left again, as runKeyLoop returns only then; a failed open
// gives back the reason with nothing drawn.
ShowResult show(plot::Plot& plot, plot::GraphUnit& unit, std::unique_ptr<bgi::Display> display) {
    plot.prepare();
    auto opened = bgi::GraphScreen::open(unit.driverDir, unit.fonts, std::move(display));
    if (!opened.screen) return {false, opened.error};
    plot.ColorsOn = true;
    runKeyLoop(plot, *opened.screen);
    return {true, {}};
}

ShowResult showMain(engine::State& state, plot::GraphUnit& unit,
                    std::unique_ptr<bgi::Display> display, engine::GraphKind main) {
    // The main kind comes from the caller, only the sub kind from the state. A null plot is
    // reported before a screen is opened.
    auto plot = plot::makePlot(state, unit, {main, state.run.GraphSelect.sub});
    if (!plot) return {false, "no graph for this selection"};
    return show(*plot, unit, std::move(display));
}

} // namespace

ShowResult Schedules_Vnesh(engine::State& state, plot::GraphUnit& unit,
                           std::unique_ptr<bgi::Display> display) {
    return showMain(state, unit, std::move(display), engine::gsOut);
}

ShowResult Schedules_Energ(engine::State& state, plot::GraphUnit& unit,
                           std::unique_ptr<bgi::Display> display) {
    return showMain(state, unit, std::move(display), engine::gsEnerg);
}

ShowResult Schedules_Adjust(engine::State& state, plot::GraphUnit& unit,
                            std::unique_ptr<bgi::Display> display) {
    return showMain(state, unit, std::move(display), engine::gsAdjust);
}

ShowResult showSelectedGraph(engine::State& state, plot::GraphUnit& unit,
                             std::unique_ptr<bgi::Display> display) {
    switch (state.run.GraphSelect.main) {
    case engine::gsOut:
        return Schedules_Vnesh(state, unit, std::move(display));
    case engine::gsEnerg:
        return Schedules_Energ(state, unit, std::move(display));
    case engine::gsAdjust:
        return Schedules_Adjust(state, unit, std::move(display));
    default:
        return {};
    }
}

void runKeyLoop(plot::Plot& plot, bgi::GraphScreen& screen) {
    auto drawAndShow = [&] {
        plot.draw(screen.graphics());
        screen.show();
        screen.discardKeys(); // keys typed while drawing are not acted on
    };
    screen.setKeyHelp(plot.keyHelp());
    drawAndShow();
    for (;;) {
        int code = screen.readKey();
        // A zero announces a special key whose code follows as a second value, so both are read
        // before the key is judged.
        if (code == 0) code = screen.readKey();
        if (code == bgi::key::f1) {
            // The keys over the picture until the next key, then the picture again.
            plot.drawKeys(screen.graphics());
            screen.show();
            screen.discardKeys();
            // The key that closes the key help is dropped. A special key takes two reads, or its
            // second half would be taken for a new key.
            if (screen.readKey() == 0) screen.readKey();
            drawAndShow();
            continue;
        }
        const plot::KeyEffect effect = plot.handleKey(code);
        if (effect == plot::KeyEffect::leave) return;
        if (effect == plot::KeyEffect::redraw) drawAndShow();
    }
}

} // namespace tolv::app
