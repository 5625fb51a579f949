/*
 * Converts single characters and whole strings between code page 866 and UTF-8. Outgoing text
 * copies ready-made UTF-8 bytes from a table built through cp866ToUnicode and appendUtf8; incoming
 * text is decoded by popUtf8, and unicodeToCp866 maps each code point back to a byte. Both lookup
 * tables are function-local statics, built on the first call and only read afterwards.
 */
#include "text/cp866.h"

#include <array>
#include <cstring>

#include "text/cp866_table.h"

namespace tolv::text {

char32_t cp866ToUnicode(unsigned char byte) {
    return kCp866ToUnicode[byte];
}

unsigned char unicodeToCp866(char32_t cp, unsigned char fallback) {
    // Inverse of kCp866ToUnicode for code points below 2600h, -1 where no byte maps there; higher
    // ones go through unicodeToCp866Byte.
    static const std::array<int, 0x2600> lowTable = [] {
        std::array<int, 0x2600> t{};
        t.fill(-1);
        for (int b = 0; b < 256; ++b)
            if (kCp866ToUnicode[b] < t.size()) t[kCp866ToUnicode[b]] = b;
        // Control codes map to themselves only where the loop above left the slot empty, so this
        // must come after it.
        for (int c = 1; c < 0x20; ++c)
            if (t[c] < 0) t[c] = c;
        t[0x7F] = 0x7F; // DEL stands for the delta it shows
        return t;
    }();
    if (cp < lowTable.size()) {
        int b = lowTable[cp];
        return b < 0 ? fallback : static_cast<unsigned char>(b);
    }
    int b = unicodeToCp866Byte(cp);
    return b < 0 ? fallback : static_cast<unsigned char>(b);
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0416 gives D0h 96h: 416h >> 6 is 10h, and its low six bits are 16h.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t popUtf8(std::string_view& s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return 0xFFFD;
    unsigned char b0 = byte(0);
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text costs one byte a call, so E2h 94h alone gives
    // U+FFFD twice.
    if (len == 0 || len > s.size()) {
        s.remove_prefix(1);
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            s.remove_prefix(1);
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    s.remove_prefix(len);
    return cp;
}

namespace {

// The UTF-8 bytes of each code page 866 byte: every one of them is at most 3 long.
struct Utf8Bytes {
    char bytes[4];
    std::size_t size;
};

const std::array<Utf8Bytes, 256>& utf8OfCp866() {
    static const std::array<Utf8Bytes, 256> table = [] {
        std::array<Utf8Bytes, 256> t{};
        for (int c = 0; c < 256; ++c) {
            std::string one;
            appendUtf8(one, cp866ToUnicode(static_cast<unsigned char>(c)));
            std::memcpy(t[c].bytes, one.data(), one.size());
            t[c].size = one.size();
        }
        return t;
    }();
    return table;
}

} // namespace

void appendCp866AsUtf8(std::string& out, std::string_view cp866) {
    const auto& table = utf8OfCp866();
    const std::size_t start = out.size();
    // Each copy writes 4 bytes but advances by the real size: for two input bytes the second copy
    // starts at offset 3 at most and ends at 7, which is 2 * 3 + 1. The last resize drops the
    // excess.
    out.resize(start + cp866.size() * 3 + 1); // room for the 4-byte copies
    char* at = out.data() + start;
    for (unsigned char c : cp866) {
        std::memcpy(at, table[c].bytes, 4);
        at += table[c].size;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

std::string cp866ToUtf8(std::string_view cp866) {
    std::string out;
    appendCp866AsUtf8(out, cp866);
    return out;
}

std::string utf8ToCp866(std::string_view utf8, unsigned char fallback) {
    std::string out;
    out.reserve(utf8.size());
    // popUtf8 removes at least one byte from a non-empty text, so the loop ends and the output
    // never outgrows the reserved length.
    while (!utf8.empty()) {
        char32_t cp = popUtf8(utf8);
        out += static_cast<char>(cp == 0xFFFD ? fallback : unicodeToCp866(cp, fallback));
    }
    return out;
}

} // namespace tolv::text
