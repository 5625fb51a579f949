#pragma once
// A framed group: frame (double line while active, single otherwise), a title centred
// on the top line, an optional number at the top right, a close box, a shadow.
// Children count their positions from 0 at the frame.
#include <string>

#include "tv/group.h"

namespace tolv::tv {

class Window : public Group {
public:
    static constexpr uint8_t wfMove = 0x01;  // may be moved (kept for the record; no dragging)
    static constexpr uint8_t wfClose = 0x02; // shows a close box

    Window(const Rect& bounds, std::string title = {}, int number = 0);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int number() const { return number_; }
    uint8_t flags() const { return flags_; }
    void setFlags(uint8_t flags) { flags_ = flags; }
    void setPaletteKind(PaletteKind kind) { palette_ = kind; }
    std::optional<PaletteKind> paletteKind() const override { return palette_; }

    // A window is active while it is the current view of a focused owner or modal.
    bool active() const;

    void drawBackground(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

protected:
    // What the close box and cmClose do for a window that is not modal.
    virtual void close();

private:
    std::string title_;
    int number_;
    uint8_t flags_ = wfMove | wfClose;
    PaletteKind palette_ = PaletteKind::BlueWindow;
};

} // namespace tolv::tv
