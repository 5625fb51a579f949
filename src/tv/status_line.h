#pragma once
// The bottom row: items with a highlighted part between tildes ("~F10~ - Меню"), each
// bound to a key and a command. The keys work while the application itself is the
// modal view (not while a dialog runs); a click on an item issues its command too.
#include <string>
#include <vector>

#include "tv/view.h"

namespace tolv::tv {

struct StatusItem {
    std::string text;
    KeyCode key = kbNoKey;
    Command command = 0;
};

class StatusLine : public View {
public:
    StatusLine(const Rect& bounds, std::vector<StatusItem> items);

    const std::vector<StatusItem>& items() const { return items_; }
    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    // Column range of item i on the line.
    int itemStart(size_t i) const;
    std::vector<StatusItem> items_;
};

} // namespace tolv::tv
