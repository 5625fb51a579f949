#include "cli/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "text/cp866.h"

namespace tolv::cli {

void JsonWriter::newLine() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(2 * depth_), ' ');
}

void JsonWriter::beforeValue() {
    // The key already placed the comma and the indentation, so its value follows directly.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    if (!empty_[depth_ - 1]) out_ += ',';
    empty_[depth_ - 1] = false;
    if (indented_) newLine();
}

void JsonWriter::open(char bracket) {
    beforeValue();
    out_ += bracket;
    if (depth_ < kMaxDepth) empty_[depth_] = true;
    ++depth_;
}

void JsonWriter::close(char bracket) {
    // Lowered first, so that the bracket lines up with the line that opened it. An empty level
    // gets no line break and comes out as {} or [].
    --depth_;
    if (indented_ && !empty_[depth_]) newLine();
    out_ += bracket;
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ += '"';
    const std::size_t start = out_.size();
    out_ += name;
    escapeFrom(start);
    out_ += indented_ ? "\": " : "\":";
    afterKey_ = true;
}

void JsonWriter::number(double value) {
    // null() calls beforeValue itself, so this test has to come first, or the separator would be
    // written twice.
    if (!std::isfinite(value)) return null();
    beforeValue();
    char buffer[64];
    // The JSON library's own digit generation, so that the text stays the same.
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, static_cast<std::size_t>(end - buffer));
}

void JsonWriter::integer(long long value) {
    beforeValue();
    // The longest value, with its sign, takes 20 characters.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

void JsonWriter::string(std::string_view utf8) {
    beforeValue();
    out_ += '"';
    const std::size_t start = out_.size();
    out_ += utf8;
    escapeFrom(start);
    out_ += '"';
}

namespace {

// Whether a character must be escaped in a JSON string: a quote, a backslash or a
// control character.
bool needsEscape(char32_t c) {
    return c < 0x20 || c == '"' || c == '\\';
}

// Whether any character of a code page 866 text needs an escape (rarely: table rows
// and captions have none), so that the converted text need not be scanned again.
bool anyNeedsEscape(std::string_view cp866) {
    static const auto table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = needsEscape(text::cp866ToUnicode(static_cast<unsigned char>(b)));
        return t;
    }();
    for (unsigned char c : cp866)
        if (table[c]) return true;
    return false;
}

} // namespace

void JsonWriter::cp866String(std::string_view cp866) {
    beforeValue();
    out_ += '"';
    const std::size_t start = out_.size();
    text::appendCp866AsUtf8(out_, cp866);
    if (anyNeedsEscape(cp866)) escapeFrom(start);
    out_ += '"';
}

// Escapes, in place, what was appended from `start` on: quotes, backslashes and
// control characters (the common ones by letter, others as \u00XX).
void JsonWriter::escapeFrom(std::size_t start) {
    std::size_t i = start;
    while (i < out_.size()) {
        const unsigned char c = static_cast<unsigned char>(out_[i]);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        char replacement[7];
        std::size_t size = 2;
        replacement[0] = '\\';
        switch (c) {
        case '"':
            replacement[1] = '"';
            break;
        case '\\':
            replacement[1] = '\\';
            break;
        case '\b':
            replacement[1] = 'b';
            break;
        case '\f':
            replacement[1] = 'f';
            break;
        case '\n':
            replacement[1] = 'n';
            break;
        case '\r':
            replacement[1] = 'r';
            break;
        case '\t':
            replacement[1] = 't';
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            replacement[1] = 'u';
            replacement[2] = '0';
            replacement[3] = '0';
            replacement[4] = hex[c >> 4];
            replacement[5] = hex[c & 0xF];
            size = 6;
        }
        }
        out_.replace(i, 1, replacement, size);
        // Steps over the replacement, or its own backslash would be escaped again.
        i += size;
    }
}

} // namespace tolv::cli
