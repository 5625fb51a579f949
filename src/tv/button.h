#pragma once
// A push button: a green face with its title centred (hot letter between tildes) and,
// when two rows high, a shadow on its right and below. Enter or Space while focused, a
// click, Alt with its hot letter (or the letter alone when the focused control does not
// take it) press it; the default button is also pressed by an Enter that the focused
// control did not take, unless another button has the focus. Pressing issues the
// button's command.
#include <string>

#include "tv/view.h"

namespace tolv::tv {

class Button : public View {
public:
    static constexpr uint8_t bfNormal = 0x00;
    static constexpr uint8_t bfDefault = 0x01;
    static constexpr uint8_t bfBroadcast = 0x04; // the command goes to the owner as a broadcast

    Button(const Rect& bounds, std::string title, Command command, uint8_t flags = bfNormal);

    const std::string& title() const { return title_; }
    Command command() const { return command_; }
    bool isDefault() const { return flags_ & bfDefault; }
    // Shown and acting as the default: the default button while no other button has
    // the focus.
    bool actsAsDefault() const;

    void press();
    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    std::string title_;
    Command command_;
    uint8_t flags_;
};

} // namespace tolv::tv
