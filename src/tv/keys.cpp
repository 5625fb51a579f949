#include "tv/keys.h"

#include <array>

namespace tolv::tv {

namespace {

// Scan codes of the letter keys A … Z.
constexpr std::array<uint8_t, 26> kLatinScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan code of the key that carries each capital Cyrillic letter А … Я (code page 866
// 80h … 9Fh) in the Russian layout.
constexpr std::array<uint8_t, 32> kCyrillicScan = {
    0x21, // А on F
    0x33, // Б on ,
    0x20, // В on D
    0x16, // Г on U
    0x26, // Д on L
    0x14, // Е on T
    0x27, // Ж on ;
    0x19, // З on P
    0x30, // И on B
    0x10, // Й on Q
    0x13, // К on R
    0x25, // Л on K
    0x2F, // М on V
    0x15, // Н on Y
    0x24, // О on J
    0x22, // П on G
    0x23, // Р on H
    0x2E, // С on C
    0x31, // Т on N
    0x12, // У on E
    0x1E, // Ф on A
    0x1A, // Х on [
    0x11, // Ц on W
    0x2D, // Ч on X
    0x17, // Ш on I
    0x18, // Щ on O
    0x1B, // Ъ on ]
    0x1F, // Ы on S
    0x32, // Ь on M
    0x28, // Э on '
    0x34, // Ю on .
    0x2C, // Я on Z
};

} // namespace

KeyCode altLatinKey(char latin) {
    char c = latin;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return 0;
    return static_cast<KeyCode>(kLatinScan[static_cast<size_t>(c - 'A')] << 8);
}

uint8_t upperCp866(uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
    if (ch >= 0xA0 && ch <= 0xAF) return static_cast<uint8_t>(ch - 0xA0 + 0x80);
    if (ch >= 0xE0 && ch <= 0xEF) return static_cast<uint8_t>(ch - 0xE0 + 0x90);
    if (ch == 0xF1) return 0xF0; // ё
    return ch;
}

KeyCode altKeyForLetter(uint8_t cp866) {
    uint8_t up = upperCp866(cp866);
    if (up >= 'A' && up <= 'Z') return altLatinKey(static_cast<char>(up));
    if (up >= 0x80 && up <= 0x9F) return static_cast<KeyCode>(kCyrillicScan[up - 0x80] << 8);
    if (up == 0xF0) return 0x2900; // Ё on `
    return 0;
}

uint8_t hotLetter(std::string_view withTildes) {
    auto p = withTildes.find('~');
    if (p == std::string_view::npos || p + 1 >= withTildes.size()) return 0;
    return static_cast<uint8_t>(withTildes[p + 1]);
}

} // namespace tolv::tv
