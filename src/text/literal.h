#pragma once
// Compile-time conversion of UTF-8 source literals into code page 866:
//     using namespace tolv::text::literals;
//     std::string_view title = "Ошибка"_866;
// The bytes are computed once by the compiler; a character that code page 866
// does not have stops the build.
#include <array>
#include <cstddef>
#include <string_view>

#include "text/cp866_table.h"

namespace tolv::text {

template <std::size_t N> struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N> struct Cp866Bytes {
    std::array<char, N> data{};
    std::size_t size = 0;
};

template <std::size_t N> constexpr Cp866Bytes<N> toCp866(const Utf8Literal<N>& lit) {
    Cp866Bytes<N> out;
    std::size_t i = 0;
    const std::size_t end = N - 1; // without the terminating zero
    while (i < end) {
        auto b = static_cast<unsigned char>(lit.bytes[i]);
        char32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b, len = 1;
        } else if ((b >> 5) == 6) {
            cp = b & 0x1F, len = 2;
        } else if ((b >> 4) == 14) {
            cp = b & 0x0F, len = 3;
        } else {
            throw "malformed UTF-8 in a code page 866 literal";
        }
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(lit.bytes[i + k]) & 0x3F);
        i += len;
        int byte = unicodeToCp866Byte(cp);
        if (byte < 0) throw "character outside code page 866";
        out.data[out.size++] = static_cast<char>(byte);
    }
    return out;
}

template <Utf8Literal L> struct Cp866Constant { static constexpr auto value = toCp866(L); };

namespace literals {
template <Utf8Literal L> constexpr std::string_view operator""_866() {
    return {Cp866Constant<L>::value.data.data(), Cp866Constant<L>::value.size};
}
} // namespace literals

} // namespace tolv::text
