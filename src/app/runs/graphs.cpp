/*
 * Shows a plot on the graph screen and serves its keys. showSelectedGraph picks an entry by the
 * main selection; the entries meet in showMain, which makes the plot, and show prepares it, opens
 * the screen and runs the key loop. The display is moved along this chain to the screen, and
 * failures travel back as results.
 */
#include "app/runs/graphs.h"

#include "plot/plot_factory.h"

namespace tolv::app {

namespace {

// The plot is prepared before the screen is opened, so its changes to the shared arrays remain
// even when opening fails. The opened screen belongs to this function and lasts until the key loop
// has returned.
os::Result<> show(plot::Plot& plot, plot::GraphUnit& unit, std::unique_ptr<show::Display> display) {
    plot.prepare();
    auto opened = show::GraphScreen::open(unit.driverDir, unit.fonts, std::move(display));
    if (!opened) return opened.failure();
    plot.ColorsOn = true;
    runKeyLoop(plot, **opened);
    return os::done();
}

// The main kind comes from the caller, but the variant is always read from the state. Calling an
// entry directly therefore still needs GraphSelect.sub to be set.
os::Result<> showMain(engine::State& state, plot::GraphUnit& unit,
                      std::unique_ptr<show::Display> display, engine::GraphKind main) {
    auto plot = plot::makePlot(state, unit, {main, state.run.GraphSelect.sub});
    if (!plot) return os::failure("no graph for this selection");
    return show(*plot, unit, std::move(display));
}

} // namespace

os::Result<> Schedules_Vnesh(engine::State& state, plot::GraphUnit& unit,
                             std::unique_ptr<show::Display> display) {
    return showMain(state, unit, std::move(display), engine::gsOut);
}

os::Result<> Schedules_Energ(engine::State& state, plot::GraphUnit& unit,
                             std::unique_ptr<show::Display> display) {
    return showMain(state, unit, std::move(display), engine::gsEnerg);
}

os::Result<> Schedules_Adjust(engine::State& state, plot::GraphUnit& unit,
                              std::unique_ptr<show::Display> display) {
    return showMain(state, unit, std::move(display), engine::gsAdjust);
}

os::Result<> showSelectedGraph(engine::State& state, plot::GraphUnit& unit,
                               std::unique_ptr<show::Display> display) {
    switch (state.run.GraphSelect.main) {
    case engine::gsOut:
        return Schedules_Vnesh(state, unit, std::move(display));
    case engine::gsEnerg:
        return Schedules_Energ(state, unit, std::move(display));
    case engine::gsAdjust:
        return Schedules_Adjust(state, unit, std::move(display));
    default:
        // An empty reason marks a selection without a plot, whereas showMain gives words when
        // makePlot returns nothing.
        return os::failure("");
    }
}

// The plot decides what a key means and answers with an effect; the loop itself handles only F1.
// An effect other than leave or redraw keeps the picture and waits for the next key.
void runKeyLoop(plot::Plot& plot, show::GraphScreen& screen) {
    auto drawAndShow = [&] {
        plot.draw(screen.graphics());
        screen.show();
        screen.discardKeys(); // keys typed while drawing are not acted on
    };
    screen.setKeyHelp(plot.keyHelp());
    drawAndShow();
    for (;;) {
        int code = screen.readKey();
        // An extended key arrives as 0 followed by its code, so a second read fetches the part
        // that matters.
        if (code == 0) code = screen.readKey();
        if (code == draw::key::f1) {
            // The keys over the picture until the next key, then the picture again.
            plot.drawKeys(screen.graphics());
            screen.show();
            screen.discardKeys();
            // Any key ends the help. For an extended key the second half is read as well, or it
            // would be taken as the next command.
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
