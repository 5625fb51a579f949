/*
 * Numbers carried in the `command` field of an event; commands and broadcasts share one 16-bit
 * range and are told apart by the event type.
 */
#pragma once
// Command numbers of the framework. The program's own commands start at 1000.
#include <cstdint>

namespace tolv::tv {

using Command = uint16_t;

// Also the value an Event holds when no command was set.
inline constexpr Command cmValid = 0;
inline constexpr Command cmQuit = 1;
inline constexpr Command cmError = 2;
inline constexpr Command cmMenu = 3;
inline constexpr Command cmClose = 4;
// This and the next three end a modal dialog if its valid() agrees.
inline constexpr Command cmOK = 10;
inline constexpr Command cmCancel = 11;
inline constexpr Command cmYes = 12;
inline constexpr Command cmNo = 13;
inline constexpr Command cmDefault = 14;
inline constexpr Command cmNew = 30;
inline constexpr Command cmOpen = 31;
inline constexpr Command cmSave = 32;
inline constexpr Command cmHelp = 40;

// Broadcasts between views.
inline constexpr Command cmReceivedFocus = 50;
inline constexpr Command cmReleasedFocus = 51;
inline constexpr Command cmScrollBarChanged = 53;
inline constexpr Command cmListItemSelected = 56;
inline constexpr Command cmGrabDefault = 61;
inline constexpr Command cmReleaseDefault = 62;

// The file dialog's own commands.
inline constexpr Command cmFileOpen = 800;
inline constexpr Command cmFileReplace = 801;
inline constexpr Command cmFileClear = 802;
// The file dialog reads `info` as a FileEntry pointer, which may be null.
inline constexpr Command cmFileFocused = 803;
inline constexpr Command cmFileAccepted = 804;

} // namespace tolv::tv
