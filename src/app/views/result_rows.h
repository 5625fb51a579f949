#pragma once
// The list of a result table: one line per data row of the store (slot Item + 1),
// with a vertical scroll bar given by its owner; it starts at its first row.
#include "engine/state.h"
#include "tv/list_viewer.h"

namespace tolv::app {

class TCharacteristicList : public tv::ListViewer {
public:
    // The range is the store's CountCharacterStrings at construction.
    TCharacteristicList(const tv::Rect& bounds, tv::ScrollBar* scrollBar,
                        const engine::TableStore& store);

    std::string getText(int Item, int MaxLen) const override;

private:
    const engine::TableStore& store_;
};

} // namespace tolv::app
