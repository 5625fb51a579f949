/*
 * Draws the row of titles and runs the menu as a modal loop. handleEvent turns a key, a click or
 * cmMenu into a call of runMenu, which reads events from the application itself until a choice or
 * an exit and returns a command; handleEvent then posts that command with putEvent. Drawing,
 * openBox, closeBox and the loop share selected_ and box_: selected_ must hold a valid index
 * before openBox runs, and both are reset when the loop ends.
 */
#include "tv/menu_bar.h"

#include "tv/application.h"
#include "tv/menu_box.h"

namespace tolv::tv {

MenuBar::MenuBar(const Rect& bounds, Menu menu) : View(bounds), menu_(std::move(menu)) {
    setOptions(ofPreProcess, true);
}

// MenuBox is a complete type here, as box_ needs for its deletion; closeBox also takes an open box
// out of its owner first.
MenuBar::~MenuBar() {
    closeBox();
}

// Each title takes its visible length plus a blank on both sides: names of 4 and 6 visible
// characters start at columns 1 and 7, and the next one at 15.
int MenuBar::titleStart(size_t i) const {
    int x = 1;
    for (size_t k = 0; k < i; ++k) x += visibleLength(menu_.items[k].name) + 2;
    return x;
}

int MenuBar::titleAt(int x) const {
    for (size_t i = 0; i < menu_.items.size(); ++i) {
        int a = titleStart(i), b = a + visibleLength(menu_.items[i].name) + 2;
        if (x >= a && x < b) return static_cast<int>(i);
    }
    return -1;
}

void MenuBar::draw(TextCanvas& c) {
    const uint8_t normal = attr(ColorRole::MenuNormal), hot = attr(ColorRole::MenuShortcut);
    const uint8_t sel = attr(ColorRole::MenuSelected),
                  selHot = attr(ColorRole::MenuSelectedShortcut);
    c.fill(extent(), ' ', normal);
    for (size_t i = 0; i < menu_.items.size(); ++i) {
        bool isSel = static_cast<int>(i) == selected_;
        int x = titleStart(i);
        int len = visibleLength(menu_.items[i].name);
        if (isSel) c.fill(Rect(x, 0, x + len + 2, 1), ' ', sel);
        c.hotText(x + 1, 0, menu_.items[i].name, isSel ? sel : normal, isSel ? selHot : hot);
    }
}

Command MenuBar::commandForKey(KeyCode key) const {
    // Items without a key hold kbNoKey, so without this test such a key would match the first of
    // them.
    if (key == kbNoKey) return 0;
    for (const auto& title : menu_.items) {
        if (!title.submenu) {
            if (title.key == key) return title.command;
            continue;
        }
        for (const auto& it : title.submenu->items)
            if (!it.separator && it.key == key) return it.command;
    }
    return 0;
}

void MenuBar::handleEvent(Event& event) {
    if (event.what == EventType::KeyDown) {
        // Item keys are tried before F10 and the title letters, so an item bound to one of those
        // keys wins.
        if (Command c = commandForKey(event.key.code)) {
            putEvent(Event::commandEvent(c));
            event.clear();
            return;
        }
        if (event.key.code == kbF10) {
            event.clear();
            if (Command c = runMenu(0, false)) putEvent(Event::commandEvent(c));
            return;
        }
        for (size_t i = 0; i < menu_.items.size(); ++i) {
            uint8_t hot = hotLetter(menu_.items[i].name);
            if (hot && event.key.ch == 0 && event.key.code == altKeyForLetter(hot)) {
                // The key is used up even if the menu ends without a choice.
                event.clear();
                if (Command c = runMenu(static_cast<int>(i), true))
                    putEvent(Event::commandEvent(c));
                return;
            }
        }
    } else if (event.what == EventType::Command && event.command == cmMenu) {
        event.clear();
        if (Command c = runMenu(0, false)) putEvent(Event::commandEvent(c));
    } else if (event.what == EventType::MouseDown) {
        int t = titleAt(makeLocal(event.mouse.where).x);
        event.clear();
        if (t >= 0)
            if (Command c = runMenu(t, true)) putEvent(Event::commandEvent(c));
    }
}

void MenuBar::openBox() {
    closeBox();
    const auto& title = menu_.items[static_cast<size_t>(selected_)];
    if (!title.submenu || !owner()) return;
    // The box hangs one row below the title; its position is turned from screen cells into the
    // owner's own, as its bounds are relative to the owner.
    Point topLeft = makeGlobal({titleStart(static_cast<size_t>(selected_)), 1});
    box_ = std::make_unique<MenuBox>(topLeft - owner()->makeGlobal({0, 0}), *title.submenu);
    // The box is passed by reference and box_ keeps the ownership, which is why closeBox removes
    // the view before destroying it.
    owner()->insertView(*box_);
}

void MenuBar::closeBox() {
    if (box_ && box_->owner()) box_->owner()->remove(*box_);
    box_.reset();
}

Command MenuBar::runMenu(int title, bool open) {
    Application* app = application();
    if (!app || menu_.items.empty()) return 0;
    selected_ = title;
    if (open) openBox();
    Command result = 0;
    bool running = true;
    // Looked up at every use, since selected_ changes during the loop.
    auto items = [&]() -> const std::vector<MenuItem>* {
        const auto& t = menu_.items[static_cast<size_t>(selected_)];
        return t.submenu ? &t.submenu->items : nullptr;
    };
    auto choose = [&](int index) {
        const auto* list = items();
        // A negative index, such as step gives for an empty box, or a title without a submenu
        // leaves the menu running.
        if (!list || index < 0) return;
        result = (*list)[static_cast<size_t>(index)].command;
        running = false;
    };
    auto moveTitle = [&](int dir) {
        int n = static_cast<int>(menu_.items.size());
        // Adding n before the second remainder keeps the index from going negative: with 5 titles,
        // -1 from title 0 gives 4.
        selected_ = ((selected_ + dir) % n + n) % n;
        if (box_) openBox();
    };
    while (running) {
        Event e;
        app->getEvent(e);
        switch (e.what) {
        case EventType::Exhausted:
            running = false;
            break;
        case EventType::KeyDown: {
            KeyCode k = e.key.code;
            // Item key codes come first, so they work here even if one is also a navigation key.
            if (Command c = commandForKey(k)) {
                result = c;
                running = false;
            } else if (k == kbEsc) {
                if (box_)
                    closeBox();
                else
                    running = false;
            } else if (k == kbF10) {
                running = false;
            } else if (k == kbLeft) {
                moveTitle(-1);
            } else if (k == kbRight) {
                moveTitle(1);
            } else if (!box_ && (k == kbDown || k == kbEnter)) {
                openBox();
                if (!box_) choose(0);
            } else if (box_ && k == kbDown) {
                box_->setSelected(box_->step(1));
            } else if (box_ && k == kbUp) {
                box_->setSelected(box_->step(-1));
            } else if (box_ && k == kbEnter) {
                choose(box_->selected());
            } else {
                // Hot letters: the items of the open box (with or without Alt), else
                // Alt with a title's letter.
                bool done = false;
                if (box_) {
                    const auto* list = items();
                    for (size_t i = 0; list && i < list->size(); ++i) {
                        uint8_t hot = hotLetter((*list)[i].name);
                        // Separators have no name and so no hot letter, which skips them here.
                        if (!hot) continue;
                        bool plain = e.key.ch && upperCp866(e.key.ch) == upperCp866(hot);
                        bool alt = e.key.ch == 0 && k == altKeyForLetter(hot);
                        if (plain || alt) {
                            choose(static_cast<int>(i));
                            done = true;
                            break;
                        }
                    }
                }
                // done keeps a letter already used by the box from also switching titles; a plain
                // letter picks a title only while no box is open.
                for (size_t i = 0; !done && i < menu_.items.size(); ++i) {
                    uint8_t hot = hotLetter(menu_.items[i].name);
                    bool match =
                        hot && ((e.key.ch == 0 && k == altKeyForLetter(hot)) ||
                                (!box_ && e.key.ch && upperCp866(e.key.ch) == upperCp866(hot)));
                    if (match) {
                        selected_ = static_cast<int>(i);
                        openBox();
                        done = true;
                    }
                }
            }
            break;
        }
        case EventType::MouseDown: {
            Point p = e.mouse.where;
            if (containsGlobal(p)) {
                int t = titleAt(makeLocal(p).x);
                if (t >= 0) {
                    selected_ = t;
                    openBox();
                }
            } else if (box_ && box_->containsGlobal(p)) {
                int i = box_->itemAtRow(box_->makeLocal(p).y);
                if (i >= 0) choose(i);
            } else {
                running = false;
            }
            break;
        }
        case EventType::Command:
            // A command that arrives while the menu runs is kept for the application.
            app->putEvent(e);
            // result stays 0, so the caller posts no second command.
            running = false;
            break;
        default:
            break;
        }
    }
    closeBox();
    // -1 matches no title in draw, so the bar shows none as selected.
    selected_ = -1;
    return result;
}

} // namespace tolv::tv
