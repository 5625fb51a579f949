/*
 * Keeps one replaceable front window and the text lines in it. A run either calls the methods
 * directly or passes a HeaderCommand to apply(), which turns it into the same calls. Until
 * create() has adopted a window, changes to lines and bounds do nothing; afterwards they end in
 * changed(), which reinserts the window.
 */
#include "app/runs/run_header.h"

#include <memory>

#include "app/widgets/centred_text.h"

namespace tolv::app {

void RunHeader::create(const tv::Rect& screenBounds, bool centred) {
    auto w = FrontWindow::plainWindow(screenBounds);
    if (centred) w->setOptions(tv::View::ofCenterX, true);
    front_.adopt(std::move(w));
}

void RunHeader::setLine(int row, const std::string& text) {
    if (!exists()) return;
    window()->insert(std::make_unique<TMyStaticText>(row, text));
    changed();
}

void RunHeader::grow() {
    if (!exists()) return;
    tv::Rect r = window()->bounds();
    r.b.y += 1;
    window()->setBounds(r);
    changed();
}

void RunHeader::setBounds(const tv::Rect& screenBounds) {
    if (!exists()) return;
    window()->setBounds(screenBounds);
    changed();
}

void RunHeader::hideLine(int row) {
    if (!exists()) return;
    // Matches by position, so all lines stacked on the row go, not only the newest; replacement
    // text has to be added afterwards.
    for (tv::View* v : window()->children())
        if (v->origin().y == row) v->hide();
    changed();
}

void RunHeader::apply(const engine::HeaderCommand& command) {
    using Action = engine::HeaderCommand::Action;
    switch (command.action) {
    case Action::none:
        return;
    case Action::create: {
        const int* b = engine::energyHeaderBounds;
        create(tv::Rect(b[0], b[1], b[2], b[3]));
        for (const auto& line : command.lines) setLine(line.row, line.text);
        show();
        return;
    }
    case Action::change:
        // Grown first, so that the row for a new line is there before the line is inserted.
        if (command.grow) grow();
        for (const auto& line : command.lines) setLine(line.row, line.text);
        return;
    case Action::show:
        show();
        return;
    case Action::hide:
        hide();
        return;
    case Action::destroy:
        destroy();
        return;
    }
}

} // namespace tolv::app
