#pragma once
// A modal window of controls. Grey by default, cyan for messages. Esc ends it with
// cmCancel; the commands OK, Cancel, Yes and No end it with that command, but only
// when valid(command) agrees, so a dialog can refuse to close (check its input and
// stay open).
#include "tv/window.h"

namespace tolv::tv {

class Dialog : public Window {
public:
    enum class Palette { Gray, Cyan };

    Dialog(const Rect& bounds, std::string title);

    void setPalette(Palette p);
    Palette palette() const { return palette_; }

    void handleEvent(Event& event) override;

private:
    Palette palette_ = Palette::Gray;
};

} // namespace tolv::tv
