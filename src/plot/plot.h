#pragma once
// A plot on the graph screen: prepared once per showing (axis bounds and the changes
// it makes to the shared result arrays), then drawn from a cleared screen for the
// current mode and scale as often as the keys ask.
#include <string>

#include "draw/graphics.h"
#include "draw/key_codes.h"
#include "engine/state.h"
#include "plot/graph_painter.h"
#include "plot/graph_unit.h"

namespace tolv::plot {

enum class KeyEffect { ignored, redraw, leave };

class Plot {
public:
    Plot(engine::State& state, GraphUnit& unit) : state_(state), unit_(unit) {}
    virtual ~Plot() = default;
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    // Everything computed before the graph screen opens; done once per showing.
    virtual void prepare() = 0;
    // The whole picture from a cleared screen, in the current mode and scale.
    void draw(draw::Graphics& graphics);
    // F1: the screen's keys in a panel over the picture.
    void drawKeys(draw::Graphics& graphics);
    // F5 black-and-white, F6 colour (both redraw), Enter leaves; any other code is
    // ignored. Only the character code counts, so a plain key giving 63 acts as F5.
    virtual KeyEffect handleKey(int code);
    // The keys of the screen in one line (code page 866), for displays that write it
    // as text beside the picture.
    virtual std::string keyHelp() const;

    // Colour mode (true) or black-and-white mode; every showing starts in colour.
    bool ColorsOn = true;
    // The screen's line of keys in the picture: off for a picture written to a file.
    bool KeyPrompt = true;

protected:
    virtual void drawPicture(GraphPainter& screen) = 0;

    engine::State& state_;
    GraphUnit& unit_;
};

} // namespace tolv::plot
