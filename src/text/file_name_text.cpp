#include "text/file_name_text.h"

#include <array>

#include "text/cp866.h"

namespace tolv::text {

namespace {

// Base letters of U+00C0 … U+00FF and of U+0100 … U+017F, one a code point; '*'
// where the letter takes two (see twoLetters).
constexpr std::string_view kLatin1Letters =
    "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo-ouuuuy*y";
constexpr std::string_view kLatinExtendedA = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"
                                             "**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTt"
                                             "TtTtUuUuUuUuUuUuWwYyYZzZzZzs";

std::string_view twoLetters(char32_t cp) {
    switch (cp) {
    case 0x00C6:
        return "AE";
    case 0x00DE:
        return "TH";
    case 0x00DF:
        return "ss";
    case 0x00E6:
        return "ae";
    case 0x00FE:
        return "th";
    case 0x0132:
        return "IJ";
    case 0x0133:
        return "ij";
    case 0x0152:
        return "OE";
    case 0x0153:
        return "oe";
    default:
        return "?";
    }
}

// Cyrillic letters of other languages and common typographic marks.
char32_t nearestOther(char32_t cp) {
    switch (cp) {
    case 0x0406:
        return U'I'; // Ukrainian І
    case 0x0456:
        return U'i';
    case 0x0408:
        return U'J';
    case 0x0458:
        return U'j';
    case 0x0405:
        return U'S';
    case 0x0455:
        return U's';
    case 0x0490:
        return U'Г'; // Ґ
    case 0x0491:
        return U'г';
    case 0x0402:
        return U'Д'; // Serbian Ђ
    case 0x0452:
        return U'д';
    case 0x040B:
        return U'Ч'; // Ћ
    case 0x045B:
        return U'ч';
    case 0x0403:
        return U'Г'; // Ѓ
    case 0x0453:
        return U'г';
    case 0x040C:
        return U'К'; // Ќ
    case 0x045C:
        return U'к';
    case 0x040F:
        return U'Ц'; // Џ
    case 0x045F:
        return U'ц';
    case 0x0409:
        return U'Л'; // Љ
    case 0x0459:
        return U'л';
    case 0x040A:
        return U'Н'; // Њ
    case 0x045A:
        return U'н';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return U'-';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2039:
    case 0x203A:
        return U'\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
        return U'\'';
    case 0x2026:
        return U'.';
    case 0x2022:
        return 0x2219; // bullet as the middle dot of the code page
    default:
        return 0;
    }
}

// Windows-1251, bytes 80h … BFh (C0h … FFh are А … я in order); 0 where it has none.
constexpr std::array<char32_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t cp1251ToUnicode(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    return kCp1251High[b - 0x80];
}

// A letter of code page 866 above 7Fh: А … п, р … я, Ё ё Є є Ї ї Ў ў.
bool isCp866Letter(unsigned char b) {
    return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF7);
}

} // namespace

bool isUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned char first = static_cast<unsigned char>(bytes.front());
        const size_t before = bytes.size();
        const char32_t cp = popUtf8(bytes);
        // U+FFFD itself is three bytes long; a malformed sequence gives it for one.
        if (cp == 0xFFFD && (before - bytes.size() != 3 || first != 0xEF)) return false;
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        const size_t len = before - bytes.size();
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
    }
    return true;
}

std::string foldToCp866(char32_t cp) {
    const unsigned char direct = unicodeToCp866(cp, 0);
    if (direct != 0 && cp != 0) return std::string(1, static_cast<char>(direct));
    char letter = 0;
    if (cp >= 0x00C0 && cp <= 0x00FF) letter = kLatin1Letters[cp - 0x00C0];
    if (cp >= 0x0100 && cp <= 0x017F) letter = kLatinExtendedA[cp - 0x0100];
    if (letter == '*') return std::string(twoLetters(cp));
    if (letter) return std::string(1, letter);
    if (const char32_t other = nearestOther(cp)) {
        const unsigned char b = unicodeToCp866(other, '?');
        return std::string(1, static_cast<char>(b));
    }
    return "?";
}

std::string fileNameToCp866(std::string_view onDisk) {
    std::string out;
    out.reserve(onDisk.size());
    if (isUtf8(onDisk)) {
        while (!onDisk.empty()) out += foldToCp866(popUtf8(onDisk));
        return out;
    }
    bool cp866 = true;
    for (unsigned char b : onDisk) cp866 = cp866 && (b < 0x80 || isCp866Letter(b));
    for (unsigned char b : onDisk) {
        if (cp866 || b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        const char32_t cp = cp1251ToUnicode(b);
        out += cp ? foldToCp866(cp) : "?";
    }
    return out;
}

} // namespace tolv::text
