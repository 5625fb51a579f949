/*
 * Sizes, draws and navigates the framed list of one submenu for the menu bar, which handles the
 * input and moves the selection through step and setSelected. The menu is held by reference, so it
 * must outlive the box. Item i sits on local row i + 1, inside the frame; separators take a row
 * too, but itemAtRow and step pass over them.
 */
#include "tv/menu_box.h"

#include <algorithm>

namespace tolv::tv {

namespace {
Rect boxBounds(Point topLeft, const Menu& menu) {
    int w = 10;
    for (const auto& it : menu.items) {
        int len = visibleLength(it.name) + 6;
        // A name of 8 visible characters with a key text of 5 needs 8 + 6 + 5 + 2 = 21 columns:
        // draw puts the name in columns 3 to 10 and the key text in 13 to 17.
        if (!it.keyText.empty()) len += static_cast<int>(it.keyText.size()) + 2;
        w = std::max(w, len);
    }
    int h = static_cast<int>(menu.items.size()) + 2;
    int x = std::min(topLeft.x, kScreenWidth - w);
    return {x, topLeft.y, x + w, topLeft.y + h};
}
} // namespace

MenuBox::MenuBox(Point topLeft, const Menu& menu) : View(boxBounds(topLeft, menu)), menu_(menu) {
    setState(sfShadow, true);
    if (!menu_.items.empty() && menu_.items[0].separator) selected_ = step(1);
}

int MenuBox::itemAtRow(int y) const {
    int i = y - 1;
    if (i < 0 || i >= static_cast<int>(menu_.items.size())) return -1;
    if (menu_.items[static_cast<size_t>(i)].separator) return -1;
    return i;
}

int MenuBox::step(int direction) const {
    int n = static_cast<int>(menu_.items.size());
    if (n == 0) return -1;
    int i = selected_;
    // At most n steps, the last one back at the start, so a menu of nothing but separators keeps
    // its selection. With a separator in the middle of three items, 1 from item 0 gives 2, and 1
    // from item 2 wraps to 0.
    for (int k = 0; k < n; ++k) {
        i = ((i + direction) % n + n) % n;
        if (!menu_.items[static_cast<size_t>(i)].separator) return i;
    }
    return selected_;
}

void MenuBox::draw(TextCanvas& c) {
    const uint8_t normal = attr(ColorRole::MenuNormal), hot = attr(ColorRole::MenuShortcut);
    const uint8_t sel = attr(ColorRole::MenuSelected),
                  selHot = attr(ColorRole::MenuSelectedShortcut);
    const int w = width(), h = height();
    c.fill(extent(), ' ', normal);
    for (int x = 1; x < w - 1; ++x) {
        c.put(x, 0, 0xC4, normal);
        c.put(x, h - 1, 0xC4, normal);
    }
    for (int y = 1; y < h - 1; ++y) {
        c.put(0, y, 0xB3, normal);
        c.put(w - 1, y, 0xB3, normal);
    }
    c.put(0, 0, 0xDA, normal);
    c.put(w - 1, 0, 0xBF, normal);
    c.put(0, h - 1, 0xC0, normal);
    c.put(w - 1, h - 1, 0xD9, normal);
    for (size_t i = 0; i < menu_.items.size(); ++i) {
        const auto& it = menu_.items[i];
        int y = static_cast<int>(i) + 1;
        // Drawn after the frame, as a separator replaces the side border cells of its row.
        if (it.separator) {
            c.put(0, y, 0xC3, normal);
            for (int x = 1; x < w - 1; ++x) c.put(x, y, 0xC4, normal);
            c.put(w - 1, y, 0xB4, normal);
            continue;
        }
        bool isSel = static_cast<int>(i) == selected_;
        uint8_t a = isSel ? sel : normal;
        c.fill(Rect(1, y, w - 1, y + 1), ' ', a);
        c.hotText(3, y, it.name, a, isSel ? selHot : hot);
        if (!it.keyText.empty())
            c.text(w - 3 - static_cast<int>(it.keyText.size()), y, it.keyText, a);
    }
}

} // namespace tolv::tv
