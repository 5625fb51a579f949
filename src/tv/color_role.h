#pragma once
// What a piece of a view is, for colouring. A view asks for a role; the window it
// lies in names its palette kind, and the application's colour scheme turns the two
// into an attribute.
#include <cstdint>

namespace tolv::tv {

enum class ColorRole : uint8_t {
    // Views outside any window: desktop, menu bar and menu boxes, status line.
    Background,
    MenuNormal,
    MenuDisabled,
    MenuShortcut,
    MenuSelected,
    MenuSelectedDisabled,
    MenuSelectedShortcut,
    // Views inside a window or dialog.
    FramePassive,
    FrameActive,
    FrameIcon,
    ScrollBarPage,
    ScrollBarControls,
    ScrollerNormal,
    ScrollerSelected,
    StaticText,
    LabelNormal,
    LabelSelected,
    LabelShortcut,
    ButtonNormal,
    ButtonDefault,
    ButtonSelected,
    ButtonDisabled,
    ButtonShortcut,
    ButtonShadow,
    ClusterNormal,
    ClusterSelected,
    ClusterShortcut,
    InputNormal,
    InputSelected,
    InputArrows,
    HistoryArrow,
    HistorySides,
    ListNormal,
    ListFocused,
    ListSelected,
    ListDivider,
    InfoPane,
    Count
};

// The colour sets a window can have.
enum class PaletteKind : uint8_t {
    Application,
    BlueWindow,
    CyanWindow,
    GrayWindow,
    GrayDialog,
    CyanDialog,
    Count
};

} // namespace tolv::tv
