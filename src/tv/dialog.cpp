/*
 * Turns Esc and Tab into dialog actions and the four closing commands into the end of the modal
 * state, after the base class has had the event.
 */
#include "tv/dialog.h"

namespace tolv::tv {

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), 0) {
    setPaletteKind(PaletteKind::GrayDialog);
}

void Dialog::setPalette(Palette p) {
    palette_ = p;
    setPaletteKind(p == Palette::Cyan ? PaletteKind::CyanDialog : PaletteKind::GrayDialog);
}

void Dialog::handleEvent(Event& event) {
    // An event the base class clears becomes Nothing and passes both tests below unused.
    Window::handleEvent(event);
    if (event.what == EventType::KeyDown) {
        if (event.key.code == kbEsc) {
            // Posted as a command, so that Esc meets the same valid() check as Cancel.
            putEvent(Event::commandEvent(cmCancel, this));
            event.clear();
        } else if (event.key.code == kbTab || event.key.code == kbShiftTab) {
            selectNext(event.key.code == kbShiftTab);
            event.clear();
        }
    } else if (event.what == EventType::Command && getState(sfModal)) {
        switch (event.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (valid(event.command)) endModal(event.command);
            // Cleared on refusal too: the command is used up and the dialog stays open.
            event.clear();
            break;
        default:
            break;
        }
    }
}

} // namespace tolv::tv
