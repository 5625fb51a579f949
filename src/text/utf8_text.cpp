/*
 * Walks UTF-8 text from the front, one character at a time. isPrintableUtf8 and printableUtf8
 * share the same step: utf8CharacterLength measures the next character, controlCharacter judges
 * it, and the view is shortened by its length. The first stops at a bad piece, the second puts a
 * replacement in its place and goes on. No state is kept between calls.
 */
#include "text/utf8_text.h"

namespace tolv::text {

std::size_t utf8CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0; // a continuation byte, an overlong lead (C0, C1) or F5 ... FF
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. E0 80 AF decodes to 0x2F,
    // below 0x800, so this overlong slash is refused though its lead and continuation bytes look
    // right.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

namespace {

bool controlCharacter(std::string_view character) {
    const auto c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    // C1 controls, U+0080 ... U+009F: C2 80 ... C2 9F.
    return c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

} // namespace

bool isPrintableUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = utf8CharacterLength(text);
        if (n == 0 || controlCharacter(text.substr(0, n))) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string printableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = utf8CharacterLength(text);
        if (n == 0 || controlCharacter(text.substr(0, n))) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            // Skipping one byte, not the length the lead promised, keeps what follows: E2 82 41
            // becomes two U+FFFD and then A.
            text.remove_prefix(n == 0 ? 1 : n);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

} // namespace tolv::text
