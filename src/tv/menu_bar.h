#pragma once
// The top row: the titles of the submenus. F10 (or the command cmMenu) selects the
// first title; Left/Right move between titles, Down or Enter opens one, Up/Down move in
// its box, Enter or the item's hot letter chooses, Esc steps back. Alt with a title's hot
// letter opens it. The key codes of the items issue their commands whenever the
// application is idle, with the menu open or not.
#include <memory>

#include "tv/menu.h"
#include "tv/view.h"

namespace tolv::tv {

class MenuBox;

class MenuBar : public View {
public:
    MenuBar(const Rect& bounds, Menu menu);
    ~MenuBar() override;

    const Menu& menu() const { return menu_; }
    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

    // Runs the menu from title `title`, opened or only selected; returns the chosen
    // command or 0 when the menu was left without a choice.
    Command runMenu(int title, bool open);

    // While the menu runs: the selected title (-1 when idle) and whether it is open.
    int selectedTitle() const { return selected_; }

private:
    int titleStart(size_t i) const;
    int titleAt(int x) const;
    // The command of an item whose key code is `key`, 0 when there is none.
    Command commandForKey(KeyCode key) const;
    void openBox();
    void closeBox();

    Menu menu_;
    int selected_ = -1;
    std::unique_ptr<MenuBox> box_;
};

} // namespace tolv::tv
