/*
 * Keeps child views in one ordered list and passes drawing, events, validation and data records
 * through it. Ownership is held apart from that order, so a child may belong to the group or to
 * its caller. The owner_ pointer of a child tells whether it is still in the group, which dispatch
 * checks because handlers may change the list. A modal run is a loop inside execute() that feeds
 * events to handleEvent() until endModalHere() stops it.
 */
#include "tv/group.h"

#include <algorithm>

#include "tv/application.h"

namespace tolv::tv {

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
    // Owned children go with the group; views owned elsewhere are only let go.
    for (View* v : order_) v->owner_ = nullptr;
    // owned_ is destroyed only after this body, so the children's owner_ pointers are cleared
    // first; their destructors then find no dying group there.
    order_.clear();
    current_ = nullptr;
}

void Group::attach(View& view) {
    if (view.owner_) view.owner_->remove(view);
    if (view.options_ & ofCenterX) {
        // moved() takes a distance, so the present left edge is subtracted: a 40-wide view at x =
        // 5 in an 80-wide group needs x = 20 and moves by 15.
        int x = (width() - view.width()) / 2;
        view.setBounds(view.bounds_.moved(x - view.bounds_.a.x, 0));
    }
    if (view.options_ & ofCenterY) {
        int y = (height() - view.height()) / 2;
        view.setBounds(view.bounds_.moved(0, y - view.bounds_.a.y));
    }
    view.owner_ = this;
    order_.push_back(&view);
    bool selectable = (view.options_ & ofSelectable) && view.visible();
    if (selectable && (!current_ || (view.options_ & ofTopSelect))) setCurrent(&view);
}

void Group::insertOwned(std::unique_ptr<View> view) {
    View& v = *view;
    owned_.push_back(std::move(view));
    attach(v);
}

void Group::insertView(View& view) {
    attach(view);
}

void Group::detach(View& view) {
    auto it = std::find(order_.begin(), order_.end(), &view);
    if (it == order_.end()) return;
    bool wasCurrent = current_ == &view;
    if (wasCurrent) {
        // The view hears of the lost focus while it still has its owner. Clearing current_
        // afterwards keeps setCurrent() below from telling it a second time.
        view.focusChanged(false);
        current_ = nullptr;
    }
    order_.erase(it);
    view.owner_ = nullptr;
    if (wasCurrent) {
        // The front-most selectable view takes over, as after closing a window.
        for (auto r = order_.rbegin(); r != order_.rend(); ++r)
            if (((*r)->options_ & ofSelectable) && (*r)->visible()) {
                setCurrent(*r);
                break;
            }
    }
}

std::unique_ptr<View> Group::remove(View& view) {
    if (view.owner_ != this) return nullptr;
    // The view leaves order_ before its ownership is handed out, so the group holds no pointer to
    // it when the caller destroys the result. A null result also covers a view that was here but
    // belongs to someone else.
    detach(view);
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [&](const std::unique_ptr<View>& p) { return p.get() == &view; });
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<View> out = std::move(*it);
    owned_.erase(it);
    return out;
}

bool Group::contains(const View& view) const {
    return view.owner_ == this;
}

void Group::setCurrent(View* view) {
    if (view == current_) return;
    View* old = current_;
    // current_ changes before either callback, so both views already see the new state. A null
    // view leaves the group without a current child.
    current_ = view;
    if (old) old->focusChanged(false);
    if (view) {
        if (view->options_ & ofTopSelect) makeFront(*view);
        view->focusChanged(true);
    }
}

void Group::makeFront(View& view) {
    auto it = std::find(order_.begin(), order_.end(), &view);
    if (it == order_.end() || it + 1 == order_.end()) return;
    order_.erase(it);
    order_.push_back(&view);
}

void Group::selectNext(bool backwards) {
    if (order_.empty()) return;
    int n = static_cast<int>(order_.size());
    auto it = std::find(order_.begin(), order_.end(), current_);
    // Without a current child the start is chosen so that the first step lands on an end: with 3
    // children, forwards 2 + 1 wraps to 0, backwards 0 - 1 wraps to 2.
    int start =
        it == order_.end() ? (backwards ? 0 : n - 1) : static_cast<int>(it - order_.begin());
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second % is needed because % keeps the sign in C++: -1 % 3 is -1.
        // The last step comes back to the start, so a sole selectable child finds itself and
        // nothing changes.
        int i = ((start + (backwards ? -step : step)) % n + n) % n;
        View* v = order_[static_cast<size_t>(i)];
        if ((v->options_ & ofSelectable) && v->visible() && !v->getState(sfDisabled)) {
            setCurrent(v);
            return;
        }
    }
}

void Group::draw(TextCanvas& canvas) {
    drawBackground(canvas);
    for (View* v : order_) {
        if (!v->visible()) continue;
        const Rect& b = v->bounds_;
        if (v->getState(sfShadow)) {
            // The shadow darkens what lies under the view's right and bottom edges.
            const uint8_t shadow = 0x08;
            // The b corner lies outside the view. For corners (10,5) and (20,8) the right strip
            // covers columns 20-21 in rows 6-8 and the bottom strip columns 12-19 in row 8. It is
            // painted before the view, and later children cover it.
            for (int y = b.a.y + 1; y < b.b.y + 1; ++y)
                for (int x = b.b.x; x < b.b.x + 2; ++x) canvas.setAttr(x, y, shadow);
            for (int x = b.a.x + 2; x < b.b.x; ++x) canvas.setAttr(x, b.b.y, shadow);
        }
        TextCanvas sub = canvas.sub(b);
        v->draw(sub);
    }
}

void Group::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
    case EventType::KeyDown:
    case EventType::Command: {
        // Copies: a handler may insert or remove views.
        std::vector<View*> views = order_;
        // Kept so that a nested dispatch through this group puts back the phase of the outer one.
        Phase saved = phase_;
        phase_ = Phase::PreProcess;
        for (View* v : views) {
            if (event.what == EventType::Nothing) break;
            if (v != current_ && (v->options_ & ofPreProcess) && v->visible() && contains(*v))
                v->handleEvent(event);
        }
        phase_ = Phase::Focused;
        // current_ is read anew here: if a pre-process handler moved the focus, the newly current
        // child gets the event. An event turned into Nothing has been consumed and goes no
        // further.
        if (event.what != EventType::Nothing && current_ && current_->visible())
            current_->handleEvent(event);
        phase_ = Phase::PostProcess;
        for (View* v : views) {
            if (event.what == EventType::Nothing) break;
            if (v != current_ && (v->options_ & ofPostProcess) && v->visible() && contains(*v))
                v->handleEvent(event);
        }
        phase_ = saved;
        break;
    }
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseWheel: {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            View* v = *it;
            if (!v->visible() || !v->containsGlobal(event.mouse.where)) continue;
            // A disabled child still hides what lies behind it: the search ends here and no view
            // underneath gets the event.
            if (v->getState(sfDisabled)) return;
            v->handleEvent(event);
            return;
        }
        break;
    }
    case EventType::Broadcast: {
        std::vector<View*> views = order_;
        for (View* v : views) {
            if (event.what == EventType::Nothing) return;
            // Hidden and disabled children hear broadcasts too; a child that clears the event
            // keeps it from the rest.
            if (contains(*v)) v->handleEvent(event);
        }
        break;
    }
    default:
        break;
    }
}

bool Group::valid(Command command) {
    // Cancelling never asks the children. For other commands the first refusal ends the check, so
    // later children may not be asked.
    if (command == cmCancel) return true;
    for (View* v : order_)
        if (!v->valid(command)) return false;
    return true;
}

Command Group::execView(Group& view, DataRecord* data) {
    bool inserted = false;
    View* savedCurrent = current_;
    if (view.owner() != this) {
        insertView(view);
        inserted = true;
    }
    view.focus();
    if (data) view.setDataRecord(*data);
    Command result = view.execute();
    // The record is read while the view is still inserted, and only when the result is not
    // cmCancel, so the caller's data survives a cancelled dialog.
    if (data && result != cmCancel) *data = view.getDataRecord();
    if (inserted) remove(view);
    // Removing the view may have made the front-most selectable child current; this returns the
    // focus to the earlier one, if it is still in the group.
    if (savedCurrent && contains(*savedCurrent) && savedCurrent != &view) setCurrent(savedCurrent);
    return result;
}

Command Group::execute() {
    Application* app = application();
    if (!app) return exhaustedCommand();
    bool wasModal = getState(sfModal);
    setState(sfModal, true);
    running_ = true;
    endState_ = 0;
    while (running_) {
        Event e;
        app->getEvent(e);
        if (e.what == EventType::Exhausted) {
            endState_ = exhaustedCommand();
            break;
        }
        handleEvent(e);
    }
    running_ = false;
    setState(sfModal, wasModal);
    return endState_;
}

void Group::endModalHere(Command command) {
    // Only leaves a note for the loop, which looks at running_ after handleEvent() has returned.
    // Called before execute() it has no effect, as both fields are set again there.
    endState_ = command;
    running_ = false;
}

void Group::setDataRecord(const DataRecord& data) {
    size_t i = 0;
    // Values are matched by position among the children that have data, so makeFront() on such a
    // child also changes its place in the record. A short record leaves the remaining children
    // untouched.
    for (View* v : order_) {
        if (!v->hasData()) continue;
        if (i < data.size()) v->setData(data[i]);
        ++i;
    }
}

DataRecord Group::getDataRecord() const {
    DataRecord out;
    for (View* v : order_)
        if (v->hasData()) out.push_back(v->getData());
    return out;
}

} // namespace tolv::tv
