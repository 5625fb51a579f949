/*
 * Feeds a list viewer from the table store, which it keeps by reference: the text is read anew at
 * each request, while the range stays as it was at construction.
 */
#include "app/views/result_rows.h"

namespace tolv::app {

TCharacteristicList::TCharacteristicList(const tv::Rect& bounds, tv::ScrollBar* scrollBar,
                                         const engine::TableStore& store)
    : tv::ListViewer(bounds, scrollBar), store_(store) {
    setRange(store.CountCharacterStrings);
    focusItem(0);
}

std::string TCharacteristicList::getText(int Item, int MaxLen) const {
    std::string text = store_.StringsCharacter[Item + 1];
    // A negative MaxLen means no limit.
    if (MaxLen >= 0 && static_cast<int>(text.size()) > MaxLen)
        text.resize(static_cast<size_t>(MaxLen));
    return text;
}

} // namespace tolv::app
