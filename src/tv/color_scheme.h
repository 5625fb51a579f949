#pragma once
// The application's colour table: an EGA attribute for every (palette kind, role).
#include <array>
#include <cstddef>
#include <cstdint>

#include "tv/color_role.h"

namespace tolv::tv {

class ColorScheme {
public:
    // The standard colours: blue desktop pattern, grey menu bar and status line with
    // black text, red hot letters and green selection; grey dialogs with green
    // buttons, cyan dialogs for messages, blue plain windows.
    static const ColorScheme& standard();

    uint8_t attr(PaletteKind kind, ColorRole role) const {
        return table_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(role)];
    }
    void set(PaletteKind kind, ColorRole role, uint8_t attr) {
        table_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(role)] = attr;
    }

private:
    using Row = std::array<uint8_t, static_cast<std::size_t>(ColorRole::Count)>;
    std::array<Row, static_cast<std::size_t>(PaletteKind::Count)> table_{};
};

} // namespace tolv::tv
