/*
 * Draws a push button and turns clicks and keys into its command. handleEvent decides whether an
 * event counts, and each accepted route ends in press, which sends the command. actsAsDefault ties
 * looks to behaviour: it selects the default colour and also decides whether an Enter left over by
 * other views presses the button.
 */
#include "tv/button.h"

#include "tv/group.h"

namespace tolv::tv {

Button::Button(const Rect& bounds, std::string title, Command command, uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
    setOptions(ofSelectable | ofPreProcess | ofPostProcess, true);
}

// Without an owner, or while the current view is not another button, the default role stands.
bool Button::actsAsDefault() const {
    if (!isDefault()) return false;
    View* cur = owner() ? owner()->current() : nullptr;
    return !(cur && cur != this && dynamic_cast<Button*>(cur));
}

void Button::press() {
    if (getState(sfDisabled)) return;
    // A broadcast goes to the owner and is dropped when there is none; a plain command goes
    // through putEvent.
    if (flags_ & bfBroadcast) {
        if (owner()) message(owner(), EventType::Broadcast, command_, this);
    } else {
        putEvent(Event::commandEvent(command_, this));
    }
}

void Button::draw(TextCanvas& c) {
    ColorRole role = ColorRole::ButtonNormal;
    // The order matters: a focused default button also satisfies actsAsDefault, yet has to show as
    // selected.
    if (getState(sfDisabled))
        role = ColorRole::ButtonDisabled;
    else if (focused())
        role = ColorRole::ButtonSelected;
    else if (actsAsDefault())
        role = ColorRole::ButtonDefault;
    const uint8_t face = attr(role), shadow = attr(ColorRole::ButtonShadow);
    const bool withShadow = height() >= 2;
    // With width 10 and two rows the face takes columns 0 to 8, and a 4-letter title starts at (9
    // - 4) / 2 = 2.
    const int faceWidth = withShadow ? width() - 1 : width();
    c.fill(Rect(0, 0, faceWidth, 1), ' ', face);
    int x = (faceWidth - visibleLength(title_)) / 2;
    c.hotText(std::max(x, 0), 0, title_, face, attr(ColorRole::ButtonShortcut));
    if (withShadow) {
        c.put(width() - 1, 0, 0xDC, shadow); // lower half block
        c.put(0, 1, ' ', shadow);
        for (int i = 1; i < width(); ++i) c.put(i, 1, 0xDF, shadow); // upper half block
    }
}

void Button::handleEvent(Event& event) {
    View::handleEvent(event);
    if (getState(sfDisabled)) return;
    switch (event.what) {
    case EventType::MouseDown: {
        Point p = makeLocal(event.mouse.where);
        // A click on the shadow presses nothing but is still cleared.
        if (p.y == 0 && p.x < width() - (height() >= 2 ? 1 : 0)) press();
        event.clear();
        break;
    }
    case EventType::KeyDown: {
        const KeyCode k = event.key.code;
        if (isCurrent() && focused() && (k == kbEnter || k == kbSpace)) {
            press();
            event.clear();
            return;
        }
        uint8_t hot = hotLetter(title_);
        // The Alt form carries no character, which keeps it apart from the plain letter below.
        bool alt = hot && event.key.ch == 0 && k == altKeyForLetter(hot);
        // A plain letter counts for the focused button itself, and for the others once
        // the focused control has left it.
        bool plain = hot && event.key.ch && upperCp866(event.key.ch) == upperCp866(hot) &&
                     (inPostProcess() || (isCurrent() && focused()));
        if (alt || plain) {
            press();
            event.clear();
            return;
        }
        if (k == kbEnter && actsAsDefault() && inPostProcess()) {
            press();
            event.clear();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace tolv::tv
