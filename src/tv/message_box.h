#pragma once
// Message boxes: a grey dialog centred on the desktop with a title by kind, the text
// (character 3 centres a line, character 13 breaks it) and a row of buttons; returns
// the command of the button that closed it (cmCancel for Esc).
//
//     messageBox(app, "\x03Файл записан", mfInformation | mfOKButton);
#include <cstdint>
#include <string_view>

#include "tv/commands.h"
#include "tv/rect.h"

namespace tolv::tv {

class Application;

inline constexpr uint16_t mfWarning = 0x0000;
inline constexpr uint16_t mfError = 0x0001;
inline constexpr uint16_t mfInformation = 0x0002;
inline constexpr uint16_t mfConfirmation = 0x0003;
inline constexpr uint16_t mfYesButton = 0x0100;
inline constexpr uint16_t mfNoButton = 0x0200;
inline constexpr uint16_t mfOKButton = 0x0400;
inline constexpr uint16_t mfCancelButton = 0x0800;
inline constexpr uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// A 40 × 9 box centred on the desktop; a line of more than 34 characters widens it to
// the line with two blank columns on each side, more than 4 lines make it higher.
Command messageBox(Application& app, std::string_view text, uint16_t options);
// The same in given desktop bounds.
Command messageBoxRect(Application& app, const Rect& bounds, std::string_view text,
                       uint16_t options);

} // namespace tolv::tv
