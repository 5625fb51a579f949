#pragma once
// Checks of a rectangle of the text screen written as the screen shows it: a
// block of lines in UTF-8 for the characters, and a block of letters for the
// colour roles of the cells. A mismatch prints the expected and the actual
// block side by side in the message, each line between bars so blanks show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp866.h"
#include "tv/cell_buffer.h"
#include "tv/headless_backend.h"

namespace tolv::testing {

// Lines of a block; one leading and one trailing line break are dropped, so a
// raw string may open and close on lines of its own.
inline std::vector<std::string> blockLines(std::string_view block) {
    if (block.starts_with('\n')) block.remove_prefix(1);
    if (block.ends_with('\n')) block.remove_suffix(1);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = block.find('\n', start);
        lines.emplace_back(block.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

namespace detail {

inline size_t widestLine(const std::vector<std::string>& lines) {
    size_t width = 0;
    for (const std::string& l : lines) width = std::max(width, l.size());
    return width;
}

// The block message: both blocks, the rows that differ marked with '>'.
inline std::string describe(int x, int y, const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual,
                            const std::vector<bool>& differs) {
    std::string out = "block at column " + std::to_string(x) + ", row " + std::to_string(y) +
                      " differs\nexpected:\n";
    for (const std::string& l : expected) out += "  |" + l + "|\n";
    out += "actual:\n";
    for (size_t i = 0; i < actual.size(); ++i)
        out += std::string(differs[i] ? "> |" : "  |") + actual[i] + "|\n";
    return out;
}

} // namespace detail

// Expects the characters of `utf8Block` on the screen with its first line at
// row y from column x. The rectangle is as wide as the widest line; a shorter
// line stands for blanks up to that width.
inline ::testing::AssertionResult screenBlockIs(const tv::CellBuffer& screen, int x, int y,
                                                std::string_view utf8Block) {
    std::vector<std::string> expected = blockLines(utf8Block);
    std::vector<std::string> wanted;
    for (const std::string& l : expected) wanted.push_back(text::utf8ToCp866(l));
    const size_t width = detail::widestLine(wanted);
    std::vector<std::string> actual;
    std::vector<bool> differs;
    bool same = true;
    for (size_t i = 0; i < wanted.size(); ++i) {
        wanted[i].resize(width, ' ');
        std::string got;
        for (size_t c = 0; c < width; ++c) got += char(screen.at(x + int(c), y + int(i)).ch);
        differs.push_back(got != wanted[i]);
        same = same && !differs.back();
        actual.push_back(text::cp866ToUtf8(got));
        expected[i] = text::cp866ToUtf8(wanted[i]);
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << detail::describe(x, y, expected, actual, differs) << "screen:\n"
           << screen.dumpUtf8();
}

inline ::testing::AssertionResult screenBlockIs(const tv::HeadlessBackend& b, int x, int y,
                                                std::string_view utf8Block) {
    return screenBlockIs(b.screen(), x, y, utf8Block);
}

// The attribute each letter of a roles block stands for. A '.' in a roles
// block leaves its cell unchecked.
using RoleLegend = std::map<char, uint8_t>;

// Expects the attributes named by the letters of `roles` (one per cell, one
// line per row) in the rectangle from column x of row y. In the actual block a
// cell whose attribute has no letter shows as '?', and the message lists its
// attribute.
inline ::testing::AssertionResult rolesBlockIs(const tv::CellBuffer& screen, int x, int y,
                                               std::string_view roles, const RoleLegend& legend) {
    const std::vector<std::string> expected = blockLines(roles);
    std::vector<std::string> actual;
    std::vector<bool> differs;
    std::map<uint8_t, bool> unnamed;
    bool same = true;
    for (size_t i = 0; i < expected.size(); ++i) {
        std::string got;
        bool rowDiffers = false;
        for (size_t c = 0; c < expected[i].size(); ++c) {
            const uint8_t attr = screen.at(x + int(c), y + int(i)).attr;
            char letter = '?';
            for (const auto& [l, a] : legend)
                if (a == attr) letter = l;
            if (letter == '?') unnamed[attr] = true;
            got += letter;
            const char want = expected[i][c];
            if (want == '.') continue;
            const auto named = legend.find(want);
            if (named == legend.end())
                return ::testing::AssertionFailure()
                       << "letter '" << want << "' of the roles block is not in the legend";
            rowDiffers = rowDiffers || named->second != attr;
        }
        actual.push_back(got);
        differs.push_back(rowDiffers);
        same = same && !rowDiffers;
    }
    if (same) return ::testing::AssertionSuccess();
    std::string legendText = "legend:";
    for (const auto& [l, a] : legend) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %c=%02X", l, a);
        legendText += hex;
    }
    for (const auto& [a, _] : unnamed) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " ?=%02X", a);
        legendText += hex;
    }
    return ::testing::AssertionFailure()
           << detail::describe(x, y, expected, actual, differs) << legendText << "\nscreen:\n"
           << screen.dumpUtf8();
}

inline ::testing::AssertionResult rolesBlockIs(const tv::HeadlessBackend& b, int x, int y,
                                               std::string_view roles, const RoleLegend& legend) {
    return rolesBlockIs(b.screen(), x, y, roles, legend);
}

} // namespace tolv::testing
