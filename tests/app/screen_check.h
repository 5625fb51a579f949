#pragma once
// Helpers of the headless tests of the program: texts in UTF-8 for readability,
// compared with the cp866 cells of the 80 x 25 screen; a mismatch prints the
// screen that was seen.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/cp866.h"
#include "tv/headless_backend.h"

namespace tolv::app::testing {

inline std::string cp866(std::string_view utf8) {
    return text::utf8ToCp866(utf8);
}

// The cells of row y from column x, as many as `expected` has characters.
inline std::string cellsAt(const tv::HeadlessBackend& b, int x, int y, size_t count) {
    std::string row = b.row(y);
    if (static_cast<size_t>(x) >= row.size()) return {};
    return row.substr(static_cast<size_t>(x), count);
}

// Expects the UTF-8 text `expected` on screen row y starting at column x.
inline ::testing::AssertionResult textAt(const tv::HeadlessBackend& b, int x, int y,
                                         std::string_view expected) {
    const std::string want = cp866(expected);
    const std::string got = cellsAt(b, x, y, want.size());
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "row " << y << " col " << x << ": expected \"" << expected << "\", got \""
           << text::cp866ToUtf8(got) << "\"\nscreen:\n"
           << b.dump();
}

// Expects `expected` somewhere on row y.
inline ::testing::AssertionResult rowContains(const tv::HeadlessBackend& b, int y,
                                              std::string_view expected) {
    if (b.row(y).find(cp866(expected)) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "row " << y << ": \"" << expected << "\" not found\nscreen:\n"
           << b.dump();
}

// Expects `expected` anywhere on the screen.
inline ::testing::AssertionResult screenContains(const tv::HeadlessBackend& b,
                                                 std::string_view expected) {
    for (int y = 0; y < tv::kScreenHeight; ++y)
        if (b.row(y).find(cp866(expected)) != std::string::npos)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << expected << "\" not on the screen\nscreen:\n"
                                         << b.dump();
}

// Expects the same attribute in the cells x0 ... x1 - 1 of row y.
inline ::testing::AssertionResult attrsAre(const tv::HeadlessBackend& b, int x0, int x1, int y,
                                           uint8_t attr) {
    for (int x = x0; x < x1; ++x)
        if (b.attrAt(x, y) != attr)
            return ::testing::AssertionFailure()
                   << "row " << y << " col " << x << ": attribute " << std::hex
                   << int(b.attrAt(x, y)) << ", expected " << int(attr)
                   << "\nattributes: " << b.screen().rowAttrs(y) << "\nscreen:\n"
                   << b.dump();
    return ::testing::AssertionSuccess();
}

} // namespace tolv::app::testing
