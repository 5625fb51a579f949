#pragma once
// A view made of views. Children are kept in insertion order, which is also the
// drawing order (later ones in front) and the focus (Tab) order. Focused events (keys,
// commands) go first to the children with ofPreProcess, then to the current child,
// then to those with ofPostProcess; mouse events go to the front-most child under the
// pointer (selecting it); broadcasts go to every child.
#include <memory>
#include <vector>

#include "tv/view.h"

namespace tolv::tv {

class Group : public View {
public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    // Inserts an owned view and returns it. A selectable view becomes current when the
    // group has none, or always when it has ofTopSelect (windows).
    template <class T> T* insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        insertOwned(std::unique_ptr<View>(std::move(view)));
        return raw;
    }
    // Inserts a view the caller keeps owning (it must be removed or outlive the group).
    void insertView(View& view);
    // Takes a view out; returns it when the group owned it (nullptr otherwise).
    std::unique_ptr<View> remove(View& view);
    bool contains(const View& view) const;
    const std::vector<View*>& children() const { return order_; }

    // Which pass of a focused event the group is in: its children use it to act on a
    // plain hot letter or Enter only after the focused view has left it.
    enum class Phase { Focused, PreProcess, PostProcess };
    Phase phase() const { return phase_; }

    View* current() const { return current_; }
    void setCurrent(View* view);
    // Moves the focus to the next (or previous) visible selectable child, cyclically.
    void selectNext(bool backwards);
    // Brings a child to the front of the drawing order (and the end of the Tab order).
    void makeFront(View& view);

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;
    bool valid(Command command) override;

    // Modal execution of `view` inside this group: inserted if it is not yet, run
    // until it calls endModal, then removed again. With `data`, the record is handed in
    // before and written back after, unless the result is cmCancel.
    Command execView(Group& view, DataRecord* data = nullptr);
    // The modal loop of this group itself.
    virtual Command execute();
    void endModalHere(Command command);
    bool isModal() const { return getState(sfModal); }

    void setDataRecord(const DataRecord& data);
    DataRecord getDataRecord() const;

    // What the group paints under its children.
    virtual void drawBackground(TextCanvas&) {}

protected:
    // Result of a modal loop whose input has run out.
    virtual Command exhaustedCommand() const { return cmCancel; }

private:
    void insertOwned(std::unique_ptr<View> view);
    void attach(View& view);
    void detach(View& view);
    friend class View;

    std::vector<View*> order_;
    std::vector<std::unique_ptr<View>> owned_;
    View* current_ = nullptr;
    Phase phase_ = Phase::Focused;
    bool running_ = false;
    Command endState_ = 0;
};

} // namespace tolv::tv
