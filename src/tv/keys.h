#pragma once
// Key codes in the classic PC scheme: scan code in the high byte, character in the low
// byte; extended keys (F-keys, arrows, Alt+letters) have a zero low byte.
#include <cstdint>
#include <string_view>

namespace tolv::tv {

using KeyCode = uint16_t;

inline constexpr KeyCode kbNoKey = 0x0000;
inline constexpr KeyCode kbEsc = 0x011B;
inline constexpr KeyCode kbBack = 0x0E08;
inline constexpr KeyCode kbTab = 0x0F09;
inline constexpr KeyCode kbShiftTab = 0x0F00;
inline constexpr KeyCode kbEnter = 0x1C0D;
inline constexpr KeyCode kbSpace = 0x3920;
inline constexpr KeyCode kbF1 = 0x3B00;
inline constexpr KeyCode kbF2 = 0x3C00;
inline constexpr KeyCode kbF3 = 0x3D00;
inline constexpr KeyCode kbF4 = 0x3E00;
inline constexpr KeyCode kbF5 = 0x3F00;
inline constexpr KeyCode kbF6 = 0x4000;
inline constexpr KeyCode kbF7 = 0x4100;
inline constexpr KeyCode kbF8 = 0x4200;
inline constexpr KeyCode kbF9 = 0x4300;
inline constexpr KeyCode kbF10 = 0x4400;
inline constexpr KeyCode kbHome = 0x4700;
inline constexpr KeyCode kbUp = 0x4800;
inline constexpr KeyCode kbPgUp = 0x4900;
inline constexpr KeyCode kbLeft = 0x4B00;
inline constexpr KeyCode kbRight = 0x4D00;
inline constexpr KeyCode kbEnd = 0x4F00;
inline constexpr KeyCode kbDown = 0x5000;
inline constexpr KeyCode kbPgDn = 0x5100;
inline constexpr KeyCode kbIns = 0x5200;
inline constexpr KeyCode kbDel = 0x5300;
inline constexpr KeyCode kbAltX = 0x2D00;

// Alt with the Latin letter key `latin` (either case): 2D00h for x. 0 for other bytes.
KeyCode altLatinKey(char latin);

// Alt+key for a hot letter (code page 866 byte, any case). A Latin letter gives its
// own key; a Cyrillic letter gives the key it sits on in the Russian layout (ЙЦУКЕН),
// so both Alt+Ч and Alt+X give 2D00h. 0 when the byte is no letter.
KeyCode altKeyForLetter(uint8_t cp866);

// The hot letter of a text with tildes ("~В~ыход" -> 'В'), 0 when there is none.
uint8_t hotLetter(std::string_view withTildes);

// Upper case of a code page 866 letter (Latin and Cyrillic); other bytes unchanged.
uint8_t upperCp866(uint8_t ch);

} // namespace tolv::tv
