#include "engine/number_parse.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tolv::engine {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<double> parseReal(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    std::string number(s.substr(start));
    // The point is the decimal separator whatever locale the process has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    double v = strtod_l(number.c_str(), nullptr, cLocale);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int16_t> parseWhole(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long value = 0;
    size_t digits = 0;
    if (i < s.size() && s[i] == '$') {
        ++i;
        for (; i < s.size(); ++i, ++digits) {
            char c = s[i];
            int d = isDigit(c)               ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) break;
            value = value * 16 + d;
            if (value > 0xFFFF) return std::nullopt;
        }
        // A hexadecimal text names the 16-bit pattern itself.
        if (digits == 0 || i != s.size()) return std::nullopt;
        if (negative) value = -value;
        if (value > 32767) value -= 65536;
        if (value < -32768) return std::nullopt;
        return static_cast<std::int16_t>(value);
    }
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) {
        value = value * 10 + (s[i] - '0');
        if (value > 32768) return std::nullopt;
    }
    if (digits == 0 || i != s.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > 32767 || value < -32768) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

} // namespace tolv::engine
