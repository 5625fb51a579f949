#pragma once
// Included before every source of the browser build (the compiler's -include). The
// C++ library of the WebAssembly toolchain predates two C++20 pieces the program uses:
// std::bit_cast, and std::to_chars for double. They are filled in here as the standard
// defines them, so that the sources compile unchanged and print the same digits as the
// native build: the shortest text that reads back exactly (fixed or scientific,
// whichever is shorter, fixed on a tie), or fixed with a given number of decimals.
// printf's conversions in this C library are exact, so they give the digits.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace tolv::web_gaps {

inline std::to_chars_result copied(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

inline std::string nonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The fewest significant digits that read back as `value` (> 0), and the decimal
// exponent of the first of them.
inline void shortestDigits(double value, std::string& digits, int& exponent) {
    char buf[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    const char* e = std::strchr(buf, 'e');
    digits.clear();
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits += *p;
    exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline std::string fixedOf(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    if (count <= exponent + 1)
        return digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

inline std::string scientificOf(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char buf[8];
    std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + buf;
}

inline std::string shortest(double value, std::chars_format format) {
    if (!std::isfinite(value)) return nonFinite(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + (format == std::chars_format::scientific ? "0e+00" : "0");
    std::string digits;
    int exponent = 0;
    shortestDigits(std::fabs(value), digits, exponent);
    const std::string fixed = fixedOf(digits, exponent);
    const std::string scientific = scientificOf(digits, exponent);
    if (format == std::chars_format::fixed) return sign + fixed;
    if (format == std::chars_format::scientific) return sign + scientific;
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace tolv::web_gaps

namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tolv::web_gaps::copied(first, last,
                                  tolv::web_gaps::shortest(value, chars_format::general));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format == chars_format::general || format == chars_format::fixed ||
        format == chars_format::scientific)
        return tolv::web_gaps::copied(first, last, tolv::web_gaps::shortest(value, format));
    return {last, errc::invalid_argument};
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    if (format != chars_format::fixed) return {last, errc::invalid_argument};
    if (!isfinite(value))
        return tolv::web_gaps::copied(first, last, tolv::web_gaps::nonFinite(value));
    const int n = snprintf(nullptr, 0, "%.*f", precision, value);
    string text(static_cast<size_t>(n) + 1, '\0');
    snprintf(text.data(), text.size(), "%.*f", precision, value);
    text.resize(static_cast<size_t>(n));
    return tolv::web_gaps::copied(first, last, text);
}
} // namespace std
#endif
