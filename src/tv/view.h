#pragma once
// The base of everything on the screen. A view has bounds in its owner's coordinates,
// state (visible, cursor shown, modal, shadow), options (selectable, pre- and
// post-processing of focused events, centring on insertion), draws itself into a
// clipped canvas and handles the events its owner hands it.
#include <cstdint>
#include <optional>

#include "tv/color_role.h"
#include "tv/data_record.h"
#include "tv/event.h"
#include "tv/rect.h"
#include "tv/text_canvas.h"

namespace tolv::tv {

class Group;
class Application;

class View {
public:
    // State flags.
    static constexpr uint16_t sfVisible = 0x0001;
    static constexpr uint16_t sfCursorVis = 0x0002;
    static constexpr uint16_t sfModal = 0x0004;
    static constexpr uint16_t sfShadow = 0x0008;
    static constexpr uint16_t sfDisabled = 0x0010;
    // Options.
    static constexpr uint16_t ofSelectable = 0x0001;
    static constexpr uint16_t ofTopSelect = 0x0002;   // selecting brings it to the front
    static constexpr uint16_t ofPreProcess = 0x0004;  // sees focused events before the focused view
    static constexpr uint16_t ofPostProcess = 0x0008; // sees them after it, when not consumed
    static constexpr uint16_t ofCenterX = 0x0010;     // centred horizontally when inserted
    static constexpr uint16_t ofCenterY = 0x0020;     // centred vertically when inserted

    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry, in the owner's coordinates.
    const Rect& bounds() const { return bounds_; }
    Point origin() const { return bounds_.a; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    Rect extent() const { return {0, 0, width(), height()}; }
    virtual void setBounds(const Rect& r) { bounds_ = r; }
    void moveTo(int x, int y);
    Point makeGlobal(Point local) const;
    Point makeLocal(Point global) const;
    bool containsGlobal(Point global) const;

    uint16_t state() const { return state_; }
    bool getState(uint16_t flags) const { return (state_ & flags) == flags; }
    virtual void setState(uint16_t flags, bool enable);
    uint16_t options() const { return options_; }
    void setOptions(uint16_t flags, bool enable);
    bool visible() const { return getState(sfVisible); }
    void show() { setState(sfVisible, true); }
    void hide() { setState(sfVisible, false); }

    Group* owner() const { return owner_; }
    // The application this view is (indirectly) inserted into, or nullptr.
    Application* application() const;

    // Focus: the current view of its owner, and the owner focused in turn.
    bool focused() const;
    bool isCurrent() const;
    // Makes this view the current one of its owner (and the owners up the chain).
    void focus();
    // Called by the owner when this view becomes or stops being its current view.
    virtual void focusChanged(bool /*gained*/) {}

    virtual void draw(TextCanvas& canvas);
    virtual void handleEvent(Event& event);
    // Whether the modal view this belongs to may end with `command`.
    virtual bool valid(Command command);

    // The palette kind of a window; other views take their owner's.
    virtual std::optional<PaletteKind> paletteKind() const { return std::nullopt; }
    uint8_t attr(ColorRole role) const;

    // Data exchange with the dialog's record.
    virtual bool hasData() const { return false; }
    virtual DataValue getData() const { return {}; }
    virtual void setData(const DataValue&) {}

    // Cursor position (local) shown while this view is focused and sfCursorVis is set.
    Point cursor() const { return cursor_; }
    void setCursor(int x, int y) { cursor_ = {x, y}; }

    // True while the owner hands a focused event to its post-processing views, that is
    // after the focused view has left it.
    bool inPostProcess() const;

    // Ends the innermost modal loop this view is part of.
    void endModal(Command command);
    // Queues an event for the application's next getEvent.
    void putEvent(const Event& event) const;

    // Which help F1 shows while this view is in front (0: the application's own).
    int helpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }

private:
    friend class Group;
    Rect bounds_;
    Group* owner_ = nullptr;
    uint16_t state_ = sfVisible;
    uint16_t options_ = 0;
    Point cursor_;
    int helpContext_ = 0;
};

// Hands `event` straight to `receiver`; returns the info of the event if the receiver
// cleared it (a reply), nullptr otherwise.
void* message(View* receiver, EventType what, Command command, void* info);

} // namespace tolv::tv
