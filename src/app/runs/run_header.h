#pragma once
// The header window of a run: a plain framed window in front of the dialogs that
// says what is being computed and grows by one row for each line added. A new text on
// a row is a new centred line in front of what the row showed before; earlier lines
// keep their places. Every change takes the window out and puts it in again, so it is
// drawn in front.
#include <string>
#include <vector>

#include "app/widgets/front_window.h"
#include "engine/energy_table.h"

namespace tolv::app {

class RunHeader {
public:
    explicit RunHeader(tv::Application& app) : front_(app) {}

    // A new window at screen bounds, with no lines yet, not shown. `centred`: the
    // window centres itself horizontally whenever it is inserted.
    void create(const tv::Rect& screenBounds, bool centred = false);
    // A new centred line on `row` (1 ...).
    void setLine(int row, const std::string& text);
    // Moves the bottom edge one row down.
    void grow();
    void setBounds(const tv::Rect& screenBounds);
    void show() { front_.show(); }
    void hide() { front_.hide(); }
    void destroy() { front_.destroy(); }
    bool exists() const { return front_.exists(); }
    bool shown() const { return front_.shown(); }
    tv::Window* window() const { return front_.window(); }
    // Hides the line objects on `row` (what is left shows through).
    void hideLine(int row);

    // Carries out one command of the energy run's ServeHeader.
    void apply(const engine::HeaderCommand& command);

private:
    void changed() { front_.reinsert(); }
    FrontWindow front_;
};

} // namespace tolv::app
