/*
 * Shows a caption and passes the focus to the linked view on a click or a hot letter; an event it
 * uses is cleared, and without a link events pass untouched.
 */
#include "tv/label.h"

namespace tolv::tv {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
    setOptions(ofPreProcess | ofPostProcess, true);
}

void Label::draw(TextCanvas& c) {
    bool lit = link_ && link_->focused();
    uint8_t a = attr(lit ? ColorRole::LabelSelected : ColorRole::LabelNormal);
    c.fill(extent(), ' ', a);
    c.hotText(1, 0, text_, a, attr(ColorRole::LabelShortcut));
}

void Label::handleEvent(Event& event) {
    if (!link_) return;
    if (event.what == EventType::MouseDown) {
        link_->focus();
        event.clear();
        return;
    }
    if (event.what != EventType::KeyDown) return;
    uint8_t hot = hotLetter(text_);
    if (!hot) return;
    // Alt keys carry no character, so ch must be 0; for "~В~ыход" the code matched is 2000h, the
    // key that В shares with D.
    bool alt = event.key.ch == 0 && event.key.code == altKeyForLetter(hot);
    // A plain letter only reaches the post-processing phase when the focused control
    // did not want it.
    bool plain = event.key.ch && upperCp866(event.key.ch) == upperCp866(hot) && inPostProcess();
    if (alt || plain) {
        link_->focus();
        event.clear();
    }
}

} // namespace tolv::tv
