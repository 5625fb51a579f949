/*
 * Feeds a caller's vector of strings to the list viewer by pointer, so the vector must outlive its
 * use here and setList must run again when its size changes.
 */
#include "tv/list_box.h"

namespace tolv::tv {

ListBox::ListBox(const Rect& bounds, ScrollBar* vScrollBar) : ListViewer(bounds, vScrollBar) {}

void ListBox::setList(const std::vector<std::string>* list) {
    list_ = list;
    setRange(list_ ? static_cast<int>(list_->size()) : 0);
}

std::string ListBox::getText(int item, int maxLength) const {
    if (!list_ || item < 0 || item >= static_cast<int>(list_->size())) return {};
    return (*list_)[static_cast<size_t>(item)].substr(0,
                                                      static_cast<size_t>(std::max(maxLength, 0)));
}

void ListBox::setData(const DataValue& v) {
    if (auto* d = std::get_if<ListBoxData>(&v)) {
        // The list goes first because focusItem clamps to the range it sets.
        setList(d->items);
        focusItem(d->focused);
    }
}

} // namespace tolv::tv
