// The digits of the generated font keep their shapes at the sizes the plots write
// them: each has the closed counters its figure has and no others, so that 3, 6, 9
// and 0 never close up into an 8, and no two digits draw nearly the same pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/graphics.h"
#include "test_files.h"

namespace tolv::draw {
namespace {

struct PlotSize {
    const char* name;
    int size; // 0: the user size that follows
    int multX, divX, multY, divY;
};

// The title and regulation-plot style, the label style and the source-data style.
constexpr PlotSize kSizes[] = {
    {"title", 0, 12, 7, 6, 5}, {"label", 5, 1, 1, 1, 1}, {"source data", 0, 12, 10, 6, 5}};

// Closed counters of 0 ... 9.
constexpr int kCounters[] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};

// Regions of background that the ink closes in: background pixels are joined to their
// four neighbours, and those not reached from the picture's edge form the counters.
// A pocket of one pixel, where two strokes meet at a slant, is no counter a reader sees.
int counters(const Canvas& c) {
    const int w = c.width(), h = c.height();
    std::vector<int> region(static_cast<std::size_t>(w * h), -1);
    int regions = 0, seen = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (c.at(x0, y0) != 0 || region[y0 * w + x0] >= 0) continue;
            const int id = regions++;
            stack.push_back({x0, y0});
            region[y0 * w + x0] = id;
            int size = 0;
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                ++size;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (!c.contains(nx, ny) || c.at(nx, ny) != 0 || region[ny * w + nx] >= 0)
                        continue;
                    region[ny * w + nx] = id;
                    stack.push_back({nx, ny});
                }
            }
            seen += size >= 2;
        }
    return seen - 1; // the one around the digit touches the edge
}

int difference(const Canvas& a, const Canvas& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        n += (a.pixels()[i] != 0) != (b.pixels()[i] != 0);
    return n;
}

TEST(DigitShapes, EachDigitHasItsOwnCountersAtThePlotSizes) {
    FontRegistry fonts;
    auto reg = fonts.registerFile(testing::fontPath());
    ASSERT_TRUE(reg.ok()) << reg.why();
    for (const PlotSize& s : kSizes) {
        Canvas digits[10];
        for (int d = 0; d < 10; ++d) {
            digits[d] = Canvas(24, 16);
            Graphics g(digits[d], fonts);
            g.setTextStyle(*reg, TextDirection::horizontal, s.size);
            if (s.size == 0) g.setUserCharSize(s.multX, s.divX, s.multY, s.divY);
            g.outTextXY(4, 1, std::string(1, static_cast<char>('0' + d)));
            EXPECT_EQ(counters(digits[d]), kCounters[d]) << s.name << ": digit " << d;
        }
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b)
                EXPECT_GE(difference(digits[a], digits[b]), 4)
                    << s.name << ": " << a << " and " << b << " draw nearly alike";
    }
}

} // namespace
} // namespace tolv::draw
