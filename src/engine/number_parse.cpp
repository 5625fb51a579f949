/*
 * Reads real and whole numbers in two stages: a scanner checks the syntax of the entire text, then
 * the value is converted and judged. The parse functions return nothing for a malformed text and
 * for one too large alike, while the check functions run the same scanners but report the two
 * cases separately. Nothing here throws on bad input or keeps state, apart from a C locale created
 * once.
 */
#include "engine/number_parse.h"

#include <cfloat>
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

// The syntax of a real. `number` is the text from its sign on; `nonZero` tells
// whether a digit of the mantissa is not 0.
struct RealText {
    // A view into the caller's text, valid only as long as that text is.
    std::string_view number;
    bool nonZero = false;
};

std::optional<RealText> scanReal(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    RealText out;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts the digits on both sides of the point together, so "5." and ".5" are numbers but a
    // lone "." or sign is not.
    size_t digits = 0;
    auto mantissaDigits = [&] {
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits)
            out.nonZero = out.nonZero || s[i] != '0';
    };
    mantissaDigits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissaDigits();
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    out.number = s.substr(start);
    return out;
}

double toDouble(std::string_view number) {
    // The point is the decimal separator whatever locale the process has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // strtod_l needs a terminating null, which a string_view does not promise, hence the copy.
    const std::string text(number);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// A whole number read without a size limit; `fits` false once it leaves 16 bits.
struct WholeText {
    bool fits = true;
    std::int16_t value = 0;
};

std::optional<WholeText> scanWhole(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const bool hex = i < s.size() && s[i] == '$';
    if (hex) ++i;
    long value = 0;
    size_t digits = 0;
    bool fits = true;
    for (; i < s.size(); ++i, ++digits) {
        const char c = s[i];
        const int d = isDigit(c)                      ? c - '0'
                      : hex && (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : hex && (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                      : -1;
        if (d < 0) break;
        // Past these the number is too large however it goes on.
        if (value > (hex ? 0xFFFF : 32768)) {
            // The loop goes on through the remaining digits, so that 99999999 ends as a number
            // that does not fit and 99999999x as no number. Skipping the arithmetic also keeps
            // value from overflowing, however long the text is.
            fits = false;
            continue;
        }
        value = value * (hex ? 16 : 10) + d;
    }
    if (digits == 0 || i != s.size()) return std::nullopt;
    WholeText out;
    if (hex) {
        // A hexadecimal text names the 16-bit pattern itself.
        fits = fits && value <= 0xFFFF;
        if (negative) value = -value;
        // The upper half of the patterns stands for negative numbers: $FFFF gives 65535 - 65536 =
        // -1 and $8000 gives -32768.
        if (value > 32767) value -= 65536;
        fits = fits && value >= -32768;
    } else {
        // The sign is applied before the range test because -32768 fits while 32768 does not.
        if (negative) value = -value;
        fits = fits && value >= -32768 && value <= 32767;
    }
    out.fits = fits;
    // When the number does not fit, value stays 0, so callers must look at fits first.
    if (fits) out.value = static_cast<std::int16_t>(value);
    return out;
}

} // namespace

std::optional<double> parseReal(std::string_view s) {
    const std::optional<RealText> text = scanReal(s);
    if (!text) return std::nullopt;
    const double v = toDouble(text->number);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int16_t> parseWhole(std::string_view s) {
    const std::optional<WholeText> whole = scanWhole(s);
    if (!whole || !whole->fits) return std::nullopt;
    return whole->value;
}

RangeCheck checkReal(std::string_view s, double min, double max) {
    const std::optional<RealText> text = scanReal(s);
    if (!text) return RangeCheck::NotANumber;
    const double v = toDouble(text->number);
    if (!std::isfinite(v)) return RangeCheck::OutOfRange;
    // Conversion gives 0 both for "0.00" and for "1e-999"; only the nonZero flag from the scan
    // tells them apart.
    if (text->nonZero && std::fabs(v) < DBL_MIN) return RangeCheck::OutOfRange;
    // With a NaN bound both comparisons are false and the text counts as inside, so a caller whose
    // bounds may be NaN has to test them itself.
    if (v < min || v > max) return RangeCheck::OutOfRange;
    return RangeCheck::Inside;
}

RangeCheck checkWhole(std::string_view s, int min, int max) {
    const std::optional<WholeText> whole = scanWhole(s);
    if (!whole) return RangeCheck::NotANumber;
    if (!whole->fits || whole->value < min || whole->value > max) return RangeCheck::OutOfRange;
    return RangeCheck::Inside;
}

} // namespace tolv::engine
