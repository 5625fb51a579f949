/*
 * Ties a view to its chain of owners: global positions, focus, palette, application and the modal
 * view to end are found by walking owner_ upwards. Hiding or destroying a view also tells its
 * owner, so that the focus can move on and no link to a dead view stays behind.
 */
#include "tv/view.h"

#include "tv/application.h"
#include "tv/color_scheme.h"
#include "tv/group.h"

namespace tolv::tv {

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() {
    if (owner_) owner_->detach(*this);
}

void View::moveTo(int x, int y) {
    setBounds(Rect(x, y, x + width(), y + height()));
}

// Adds one origin per level: local (1, 1) in a view at (5, 3), whose owner lies at (10, 2), gives
// (16, 6).
Point View::makeGlobal(Point local) const {
    Point p = local + bounds_.a;
    for (const Group* g = owner_; g; g = g->owner_) p = p + g->bounds_.a;
    return p;
}

Point View::makeLocal(Point global) const {
    return global - makeGlobal({0, 0});
}

bool View::containsGlobal(Point global) const {
    return extent().contains(makeLocal(global));
}

void View::setState(uint16_t flags, bool enable) {
    uint16_t old = state_;
    // Changed before the owner is called, so that selectNext already finds this view hidden.
    state_ = enable ? (state_ | flags) : (state_ & ~flags);
    // A hidden current view gives the focus to a neighbour.
    if ((old & sfVisible) && !(state_ & sfVisible) && owner_ && owner_->current() == this)
        owner_->selectNext(false);
    // A view being shown becomes current only where the owner has none; it takes the focus from no
    // other view.
    if (!(old & sfVisible) && (state_ & sfVisible) && owner_ && !owner_->current() &&
        (options_ & ofSelectable))
        owner_->setCurrent(this);
}

void View::setOptions(uint16_t flags, bool enable) {
    options_ = enable ? (options_ | flags) : (options_ & ~flags);
}

Application* View::application() const {
    const View* v = this;
    while (v->owner_) v = v->owner_;
    return dynamic_cast<Application*>(const_cast<View*>(v));
}

bool View::isCurrent() const {
    return owner_ && owner_->current() == this;
}

// A view without an owner counts as focused, while isCurrent() is false for it.
bool View::focused() const {
    const View* v = this;
    while (v->owner_) {
        if (v->owner_->current() != v) return false;
        v = v->owner_;
    }
    return true;
}

void View::focus() {
    if (!owner_) return;
    owner_->setCurrent(this);
    owner_->focus();
}

void View::draw(TextCanvas&) {}

// The click is not cleared, so a derived class can call this first and then act on the same event.
void View::handleEvent(Event& event) {
    if (event.what == EventType::MouseDown && (options_ & ofSelectable) && !focused() &&
        !getState(sfDisabled))
        focus();
}

bool View::valid(Command) {
    return true;
}

// The nearest palette kind wins, starting with this view's own. Outside an application the
// standard scheme is used, so a view can be drawn on its own.
uint8_t View::attr(ColorRole role) const {
    PaletteKind kind = PaletteKind::Application;
    for (const View* v = this; v; v = v->owner_) {
        if (auto k = v->paletteKind()) {
            kind = *k;
            break;
        }
    }
    const Application* app = application();
    const ColorScheme& scheme = app ? app->colorScheme() : ColorScheme::standard();
    return scheme.attr(kind, role);
}

bool View::inPostProcess() const {
    return owner_ && owner_->phase() == Group::Phase::PostProcess;
}

// The search starts at this view, so a modal group can end itself. Without a modal group on the
// chain nothing happens.
void View::endModal(Command command) {
    for (View* v = this; v; v = v->owner_) {
        if (v->getState(sfModal)) {
            if (auto* g = dynamic_cast<Group*>(v)) {
                g->endModalHere(command);
                return;
            }
        }
    }
}

void View::putEvent(const Event& event) const {
    if (Application* app = application()) app->putEvent(event);
}

void* message(View* receiver, EventType what, Command command, void* info) {
    if (!receiver) return nullptr;
    Event e = Event::commandEvent(command, info);
    // Replaces the type so that the same command and info can travel as another kind of event.
    e.what = what;
    receiver->handleEvent(e);
    // A cleared event whose info is null looks the same to the caller as no reply.
    return e.what == EventType::Nothing ? e.info : nullptr;
}

} // namespace tolv::tv
