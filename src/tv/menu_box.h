#pragma once
// The drop-down box of one submenu, shown by the menu bar while it is open.
#include "tv/menu.h"
#include "tv/view.h"

namespace tolv::tv {

class MenuBox : public View {
public:
    // Placed with its top left corner at `topLeft` (screen cells), sized to its items.
    MenuBox(Point topLeft, const Menu& menu);

    int selected() const { return selected_; }
    void setSelected(int index) { selected_ = index; }
    // Index of the item on a row of the box (local y), or -1.
    int itemAtRow(int y) const;
    // The next non-separator item after (or before) the selected one, cyclically.
    int step(int direction) const;

    void draw(TextCanvas& canvas) override;

private:
    const Menu& menu_;
    int selected_ = 0;
};

} // namespace tolv::tv
