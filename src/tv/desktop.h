#pragma once
// The area between the menu bar and the status line, filled with the background
// pattern; dialogs are placed in its coordinates.
#include "tv/group.h"

namespace tolv::tv {

class Desktop : public Group {
public:
    static constexpr uint8_t kPattern = 0xB0; // light shade

    explicit Desktop(const Rect& bounds);
    void drawBackground(TextCanvas& canvas) override;
};

} // namespace tolv::tv
