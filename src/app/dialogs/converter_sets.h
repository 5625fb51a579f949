#pragma once
// The dialog that asks whether the regulation graph is of a one-set or a two-set converter.
// "На график вывести зависимость для": a one-set (Reverse = 0) or a two-set
// (Reverse = 1) converter; either button closes the dialog with OK, Esc with Cancel.
// Up and Down move between the buttons.
#include <cstdint>

#include "tv/dialog.h"

namespace tolv::app {

class TWhatComplect : public tv::Dialog {
public:
    explicit TWhatComplect(std::uint8_t& Reverse);
    void handleEvent(tv::Event& event) override;

private:
    std::uint8_t& reverse_;
};

} // namespace tolv::app
