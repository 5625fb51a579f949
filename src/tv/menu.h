#pragma once
// The menu tree: a bar of submenus, each a list of items with a name (hot letter
// between tildes), an optional key text shown at the right, an optional key code that
// issues the command from anywhere while the application is idle, and separators.
#include <memory>
#include <string>
#include <vector>

#include "tv/commands.h"
#include "tv/keys.h"

namespace tolv::tv {

struct Menu;

struct MenuItem {
    std::string name;
    Command command = 0;
    KeyCode key = kbNoKey;
    std::string keyText;
    std::shared_ptr<Menu> submenu; // set for the titles of the bar
    bool separator = false;

    static MenuItem item(std::string name, Command command, KeyCode key = kbNoKey,
                         std::string keyText = {}) {
        MenuItem m;
        m.name = std::move(name);
        m.command = command;
        m.key = key;
        m.keyText = std::move(keyText);
        return m;
    }
    static MenuItem separatorLine() {
        MenuItem m;
        m.separator = true;
        return m;
    }
    static MenuItem sub(std::string name, std::vector<MenuItem> items);
};

struct Menu {
    std::vector<MenuItem> items;
};

inline MenuItem MenuItem::sub(std::string name, std::vector<MenuItem> items) {
    MenuItem m;
    m.name = std::move(name);
    m.submenu = std::make_shared<Menu>(Menu{std::move(items)});
    return m;
}

} // namespace tolv::tv
