#pragma once
// Writing the result-table store.
#include <string>
#include <string_view>
#include <vector>

#include "engine/state.h"

namespace tolv::engine {

inline constexpr size_t kMaxStoredLine = 75;

// Stores a line (code page 866) in a slot, cut to its first 75 characters.
inline void storeLine(TableStore& store, int slot, std::string_view line) {
    store.StringsCharacter[slot] = std::string(line.substr(0, kMaxStoredLine));
}

// Increments CountCharacterStrings and stores `row` in the new slot.
inline void appendRow(TableStore& store, std::string_view row) {
    ++store.CountCharacterStrings;
    storeLine(store, store.CountCharacterStrings, row);
}

// The table as it is shown and printed: caption, top ruler, heading, separator,
// rows 1 ... CountCharacterStrings, bottom ruler.
inline std::vector<std::string> tableLines(const TableStore& store) {
    std::vector<std::string> lines{store.StringsCharacter[0], store.StringsCharacter[-4],
                                   store.StringsCharacter[-3], store.StringsCharacter[-2]};
    for (int k = 1; k <= store.CountCharacterStrings; ++k)
        lines.push_back(store.StringsCharacter[k]);
    lines.push_back(store.StringsCharacter[-1]);
    return lines;
}

} // namespace tolv::engine
