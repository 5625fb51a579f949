#pragma once
// The caption of a control: Alt with its hot letter, its hot letter alone (when the
// focused control does not take the key) or a click moves the focus to the linked
// control; it is highlighted while that control has the focus. Without a link it only
// shows its text.
#include <string>

#include "tv/view.h"

namespace tolv::tv {

class Label : public View {
public:
    Label(const Rect& bounds, std::string text, View* link = nullptr);

    const std::string& text() const { return text_; }
    View* link() const { return link_; }
    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    std::string text_;
    View* link_;
};

} // namespace tolv::tv
