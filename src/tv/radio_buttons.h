#pragma once
// A group of exclusive choices. Its data is the number of the selected item (from 0).
// Up/Down (and Left/Right across columns) move the selection, Space selects the item
// under the cursor, Alt with an item's hot letter (or the letter alone when the focused
// control leaves it) focuses the group and selects that item. Items fill the rows of
// the view and then further columns.
#include <string>
#include <vector>

#include "tv/view.h"

namespace tolv::tv {

class RadioButtons : public View {
public:
    RadioButtons(const Rect& bounds, std::vector<std::string> items);

    const std::vector<std::string>& items() const { return items_; }
    int value() const { return value_; }
    void setValue(int v);

    bool hasData() const override { return true; }
    DataValue getData() const override { return value_; }
    void setData(const DataValue& v) override;

    void draw(TextCanvas& canvas) override;
    void handleEvent(Event& event) override;

private:
    Point itemPos(int i) const;
    int columnWidth() const;
    int itemAt(Point local) const;

    std::vector<std::string> items_;
    int value_ = 0;
};

} // namespace tolv::tv
