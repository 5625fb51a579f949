#pragma once
// A list viewer over a collection of texts the caller keeps. Its data is the list shown
// and the focused line (ListBoxData).
#include <string>
#include <vector>

#include "tv/list_viewer.h"

namespace tolv::tv {

class ListBox : public ListViewer {
public:
    ListBox(const Rect& bounds, ScrollBar* vScrollBar);

    const std::vector<std::string>* list() const { return list_; }
    void setList(const std::vector<std::string>* list);

    std::string getText(int item, int maxLength) const override;

    bool hasData() const override { return true; }
    DataValue getData() const override { return ListBoxData{list_, focusedItem()}; }
    void setData(const DataValue& v) override;

private:
    const std::vector<std::string>* list_ = nullptr;
};

} // namespace tolv::tv
