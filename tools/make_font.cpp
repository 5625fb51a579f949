// Build-time generator of the stroked font file "alem.chr" (format in
// src/draw/file_format.h) from the Hershey font data of Debian's hershey-fonts-data
// package (see HERSHEY-NOTICE):
//   Latin letters, digits, punctuation   futural.jhf  (simplex Roman, one stroke)
//   I                                    timesr.jhf   (complex Roman, with serifs)
//   Cyrillic А-Щ and а-щ                 cyrilc_1.jhf (complex Cyrillic)
//   Cyrillic Ъ Ы Ь Э Ю Я and ъ ы ь ю я   cyrillic.jhf
//   7Fh as the Greek delta               greekc.jhf   (complex Greek)
// Ё and ё are Е and е with two dots; э is the capital Э brought down to small size,
// since the Hershey sets hold no small one. Latin letters and digits are the
// single-stroke sans-serif ones: the serifs and doubled bowls of the complex Roman set
// close the counters of 3, 6 and 9 at the plots' sizes (a digit 7 to 9 pixels tall),
// where they read as 8. Usage:
//   make_font --hershey DIR --out FILE
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "draw/file_format.h"
#include "os/result.h"

namespace {

using tolv::draw::format::GlyphData;

// Hershey glyph coordinates: x from the glyph's centre, y downward; the complex sets
// put the baseline at y = 9 and the top of a capital at y = -12.
constexpr int kBaseline = 9;
constexpr int kBoxTop = -16;   // highest point kept (brackets, accents)
constexpr int kBoxBottom = 16; // lowest point (descenders, brackets)
// A font unit is 7/25 pixel at character size 4: capitals 7 pixels tall at the
// user size 6/5 of the plots' titles and source-data lines, whose 10-pixel line step
// the text box (32 units) then just fills.
constexpr std::uint16_t kUnitPixelsNumerator = 7;
constexpr std::uint16_t kUnitPixelsDenominator = 25;

struct HersheyPoint {
    int x;
    int y;
    bool penUp;
};

struct HersheyGlyph {
    int left = 0;
    int right = 0;
    std::vector<HersheyPoint> points;
};

// Reads a .jhf file: per glyph a 5-column number, a 3-column count of coordinate
// pairs (the left/right pair included), then the pairs as letters offset from 'R';
// " R" lifts the pen. Long glyphs may continue on the following lines. The glyphs,
// or why the file cannot be read.
tolv::os::Result<std::vector<HersheyGlyph>> readHershey(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return tolv::os::failure("cannot open " + path);
    }
    std::vector<HersheyGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.size() < 10) {
            return tolv::os::failure(path + ": short glyph line");
        }
        int pairs = 0;
        try {
            pairs = std::stoi(line.substr(5, 3));
        } catch (...) {
            return tolv::os::failure(path + ": bad pair count");
        }
        std::string data = line.substr(8);
        while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            data += line;
        }
        if (static_cast<int>(data.size()) < 2 * pairs || pairs < 1) {
            return tolv::os::failure(path + ": glyph data cut short");
        }
        HersheyGlyph g;
        g.left = data[0] - 'R';
        g.right = data[1] - 'R';
        for (int i = 1; i < pairs; ++i) {
            const char a = data[2 * i], b = data[2 * i + 1];
            if (a == ' ' && b == 'R')
                g.points.push_back({0, 0, true});
            else
                g.points.push_back({a - 'R', b - 'R', false});
        }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.size() < 95) {
        return tolv::os::failure(path + ": " + std::to_string(glyphs.size()) +
                                 " glyphs, expected 96");
    }
    return glyphs;
}

// Distance from point (px, py) to the segment (ax, ay)-(bx, by).
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// The complex sets draw stems and bowls as two or three strokes one unit apart, which
// at screen sizes of a few pixels merge into blots of uneven weight. A stroke that
// runs within one unit of the glyph's other kept strokes all along is dropped, which
// leaves a single line with the serifs.
std::vector<HersheyPoint> thinStrokes(const std::vector<HersheyPoint>& points) {
    std::vector<std::vector<HersheyPoint>> strokes(1);
    for (const auto& p : points) {
        if (p.penUp)
            strokes.emplace_back();
        else
            strokes.back().push_back(p);
    }
    std::vector<bool> kept(strokes.size(), true);
    auto covered = [&](std::size_t s) {
        const auto& stroke = strokes[s];
        if (stroke.size() < 2) return false;
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
            const int steps = 8;
            for (int k = 0; k <= steps; ++k) {
                const double x = stroke[i].x + (stroke[i + 1].x - stroke[i].x) * k / double(steps);
                const double y = stroke[i].y + (stroke[i + 1].y - stroke[i].y) * k / double(steps);
                double best = 1e9;
                for (std::size_t o = 0; o < strokes.size(); ++o) {
                    if (o == s || !kept[o]) continue;
                    const auto& other = strokes[o];
                    for (std::size_t j = 0; j + 1 < other.size(); ++j)
                        best = std::min(best, segmentDistance(x, y, other[j].x, other[j].y,
                                                              other[j + 1].x, other[j + 1].y));
                }
                if (best > 1.01) return false;
            }
        }
        return true;
    };
    // Later strokes are the doublings in these sets: try them first.
    for (std::size_t s = strokes.size(); s-- > 1;)
        if (covered(s)) kept[s] = false;
    std::vector<HersheyPoint> out;
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        if (!kept[s] || strokes[s].empty()) continue;
        if (!out.empty()) out.push_back({0, 0, true});
        out.insert(out.end(), strokes[s].begin(), strokes[s].end());
    }
    return out;
}

// A dot three font units square, filled row by row: at the plots' sizes (a third of a
// pixel per unit and more) it always covers at least 2 x 2 pixels, wherever the pen
// stands, where the sets' own dots (a diamond two units across) shrink to one pixel.
std::vector<HersheyPoint> filledDot(int centreX, int centreY) {
    const int x0 = centreX - 1, x1 = centreX + 2, y0 = centreY - 1;
    std::vector<HersheyPoint> rows;
    for (int row = 0; row <= 3; ++row) {
        const bool rightward = row % 2 == 0;
        rows.push_back({rightward ? x0 : x1, y0 + row, false});
        rows.push_back({rightward ? x1 : x0, y0 + row, false});
    }
    return rows;
}

// Lowest y of the ink drawn by points outside [skipFrom, skipTo) that lies below
// row y in the columns x0..x1; a large value where there is none. Segments are
// followed in unit steps, so a stem's long line counts all along.
int inkBelow(const std::vector<HersheyPoint>& points, std::size_t skipFrom, std::size_t skipTo,
             int x0, int x1, int y) {
    int top = 1000;
    auto visit = [&](double px, double py) {
        if (px >= x0 && px <= x1 && py > y) top = std::min(top, static_cast<int>(std::floor(py)));
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].penUp || (i >= skipFrom && i < skipTo)) continue;
        visit(points[i].x, points[i].y);
        if (i + 1 >= points.size() || points[i + 1].penUp || i + 1 == skipFrom) continue;
        const HersheyPoint a = points[i], b = points[i + 1];
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (int k = 1; k < steps; ++k)
            visit(a.x + (b.x - a.x) * k / double(steps), a.y + (b.y - a.y) * k / double(steps));
    }
    return top;
}

// Replaces each dot of the glyph (a stroke, or the start of one as in "," and ";",
// that runs round within two units and comes back to its first point) by a filled
// dot; a comma's tail goes on from where its loop closed. A dot over other ink (the
// upper dot of ":", the dot of "i") is lifted to keep two pixels clear of it at the
// plots' sizes, since the larger dot would otherwise run into it.
std::vector<HersheyPoint> enlargeDots(const std::vector<HersheyPoint>& points) {
    constexpr int kClearUnits = 6;
    struct Dot {
        std::size_t first, last, tailEnd; // in out: the dot, then its tail if any
    };
    std::vector<Dot> dots;
    std::vector<HersheyPoint> out;
    std::size_t begin = 0;
    while (begin < points.size()) {
        std::size_t end = begin;
        while (end < points.size() && !points[end].penUp) ++end;
        std::size_t from = begin; // first point of what is copied unchanged
        int minX = points[begin].x, maxX = minX, minY = points[begin].y, maxY = minY;
        for (std::size_t i = begin + 1; i < end && i <= begin + 6; ++i) {
            minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
            minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
            if (maxX - minX > 2 || maxY - minY > 2) break;
            const bool closes = points[i].x == points[begin].x && points[i].y == points[begin].y;
            if (closes && i >= begin + 3) {
                if (!out.empty()) out.push_back({0, 0, true});
                const auto dot = filledDot((minX + maxX) / 2, (minY + maxY) / 2);
                dots.push_back({out.size(), out.size() + dot.size(), out.size() + dot.size()});
                out.insert(out.end(), dot.begin(), dot.end());
                from = i + 1 < end ? i : end; // the tail starts at the loop's end
                break;
            }
        }
        if (from < end && from != begin) {
            // A comma's tail, most of which the larger dot covers: drawn from the dot's
            // lower right corner and half as long again, so that it shows below it.
            const HersheyPoint corner = out[out.size() - 2];
            out.push_back({0, 0, true});
            for (std::size_t i = from; i < end; ++i)
                out.push_back({corner.x + (points[i].x - points[from].x) * 3 / 2,
                               corner.y + (points[i].y - points[from].y) * 3 / 2, false});
            dots.back().tailEnd = out.size();
        } else if (from < end) {
            if (!out.empty()) out.push_back({0, 0, true});
            out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(from),
                       points.begin() + static_cast<std::ptrdiff_t>(end));
        }
        begin = end + 1;
    }
    for (auto [first, last, tailEnd] : dots) {
        const int x0 = out[first].x, x1 = out[first + 1].x, bottom = out[last - 1].y;
        const int below = inkBelow(out, first, tailEnd, x0 - 1, x1 + 1, bottom);
        const int lift = kClearUnits - (below - bottom);
        if (below < 1000 && lift > 0)
            for (std::size_t i = first; i < last; ++i) out[i].y -= lift;
    }
    return out;
}

// A glyph of our own in the sets' notation: the left and right bounds, then the
// points as letters offset from 'R', " R" lifting the pen.
HersheyGlyph ownGlyph(const std::string& data) {
    HersheyGlyph g;
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
        if (data[i] == ' ' && data[i + 1] == 'R')
            g.points.push_back({0, 0, true});
        else
            g.points.push_back({data[i] - 'R', data[i + 1] - 'R', false});
    }
    return g;
}

// A 3 with a round top, like its bottom: the flat-topped 3 of the set reads as 5 at
// the smallest plot sizes, where the top bar and the slant to the middle merge.
const std::string kRoundThree = "H\\MIPGTGVHWIXKXLWNUOQO RUOWPXQYSYUXXVZS[P[MZLYKW";

// Converts a Hershey glyph into the file's form: x from the left edge of the advance
// box, y from the baseline; points above the box top are pressed into the space
// between the capitals and the box top (the breve of Й).
GlyphData convert(std::uint8_t code, HersheyGlyph h) {
    h.points = enlargeDots(thinStrokes(h.points));
    GlyphData g;
    g.code = code;
    int minX = h.left + 1, maxX = h.right - 1;
    for (const auto& p : h.points)
        if (!p.penUp) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    const int shift = -std::min(h.left, minX);
    int advance = h.right - h.left;
    advance = std::max(advance, maxX + shift + 1); // ink stays left of the advance
    g.advance = static_cast<std::uint8_t>(advance);
    int minY = 0;
    for (const auto& p : h.points)
        if (!p.penUp) minY = std::min(minY, p.y);
    for (const auto& p : h.points) {
        if (p.penUp) {
            g.points.push_back({tolv::draw::format::kPenUp, tolv::draw::format::kPenUp});
            continue;
        }
        int y = p.y;
        if (minY < kBoxTop && y < -12) y = -12 + (y + 12) * (kBoxTop + 12) / (minY + 12);
        y = std::clamp(y, kBoxTop, kBoxBottom);
        g.points.push_back(
            {static_cast<std::int8_t>(p.x + shift), static_cast<std::int8_t>(y - kBaseline)});
    }
    // Drop pen lifts at the ends: a stroke always starts from a point.
    while (!g.points.empty() && g.points.back()[0] == tolv::draw::format::kPenUp)
        g.points.pop_back();
    while (!g.points.empty() && g.points.front()[0] == tolv::draw::format::kPenUp)
        g.points.erase(g.points.begin());
    return g;
}

// The two dots of Ё and ё, centred at x1 and x2 (file units), at height y, drawn as
// the filled dots of the punctuation.
void addDots(GlyphData& g, int x1, int x2, int y) {
    for (int x : {x1, x2}) {
        if (!g.points.empty())
            g.points.push_back({tolv::draw::format::kPenUp, tolv::draw::format::kPenUp});
        for (const HersheyPoint& p : filledDot(x, y))
            g.points.push_back({static_cast<std::int8_t>(p.x), static_cast<std::int8_t>(p.y)});
    }
}

// Adds space on both sides of a narrow glyph: the filled dots of ":" and ";" fill
// the sets' own advance at the plots' sizes and would touch the letters around them.
void widen(GlyphData& g, int units) {
    g.advance = static_cast<std::uint8_t>(g.advance + units);
    for (auto& p : g.points)
        if (p[0] != tolv::draw::format::kPenUp) p[0] = static_cast<std::int8_t>(p[0] + units / 2);
}

// The capital Э of cyrillic.jhf scaled to the height and width of a small letter.
HersheyGlyph smallFromCapital(const HersheyGlyph& capital) {
    HersheyGlyph g = capital;
    for (auto& p : g.points) {
        if (p.penUp) continue;
        p.x = p.x * 4 / 5;
        p.y = kBaseline - (kBaseline - p.y) * 14 / 21; // cap height 21 -> x-height 14
    }
    g.left = capital.left * 4 / 5;
    g.right = capital.right * 4 / 5;
    return g;
}

} // namespace

int main(int argc, char** argv) {
    std::string hersheyDir = "/usr/share/hershey-fonts", outPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--hershey")
            hersheyDir = argv[i + 1];
        else if (option == "--out")
            outPath = argv[i + 1];
    }
    if (outPath.empty()) {
        std::cerr << "usage: make_font [--hershey DIR] --out FILE\n";
        return 2;
    }
    std::map<std::string, std::vector<HersheyGlyph>> sets;
    for (const char* name : {"futural", "timesr", "cyrilc_1", "cyrillic", "greekc"}) {
        auto glyphs = readHershey(hersheyDir + "/" + name + ".jhf");
        if (!glyphs) {
            std::cerr << "make_font: " << glyphs.why()
                      << " (the hershey-fonts-data package provides these files)\n";
            return 1;
        }
        sets[name] = std::move(*glyphs);
    }
    auto from = [&](const std::string& set, char ascii) -> const HersheyGlyph& {
        return sets.at(set).at(static_cast<std::size_t>(static_cast<unsigned char>(ascii) - 32));
    };

    std::map<int, GlyphData> font;
    for (int c = 0x20; c <= 0x7E; ++c)
        font[c] = convert(static_cast<std::uint8_t>(c), from("futural", static_cast<char>(c)));
    font['3'] = convert('3', ownGlyph(kRoundThree));
    // The serifs keep the capital I apart from l and | (the current "Iэ", "Iу").
    font['I'] = convert('I', from("timesr", 'I'));
    for (const char mark : {':', ';'}) widen(font[mark], 4);
    for (const char mark : {'.', ','}) widen(font[mark], 2);
    font[0x7F] = convert(0x7F, from("greekc", 'd'));
    for (int i = 0; i < 26; ++i) {
        font[0x80 + i] = convert(static_cast<std::uint8_t>(0x80 + i),
                                 from("cyrilc_1", static_cast<char>('A' + i)));
        const int small = i < 16 ? 0xA0 + i : 0xE0 + (i - 16);
        font[small] =
            convert(static_cast<std::uint8_t>(small), from("cyrilc_1", static_cast<char>('a' + i)));
    }
    // Ъ Ы Ь Э Ю Я and ъ ы ь э ю я: their places in cyrillic.jhf.
    const std::string capitals = "]$_CU^", smalls = "|&~?u}";
    for (int i = 0; i < 6; ++i) {
        font[0x9A + i] =
            convert(static_cast<std::uint8_t>(0x9A + i), from("cyrillic", capitals[i]));
        if (smalls[i] == '?')
            font[0xEA + i] = convert(static_cast<std::uint8_t>(0xEA + i),
                                     smallFromCapital(from("cyrillic", 'C')));
        else
            font[0xEA + i] =
                convert(static_cast<std::uint8_t>(0xEA + i), from("cyrillic", smalls[i]));
    }
    // Ё, ё: Е, е with dots over the letter's middle.
    GlyphData capitalYo = font[0x85], smallYo = font[0xA5];
    capitalYo.code = 0xF0;
    smallYo.code = 0xF1;
    addDots(capitalYo, capitalYo.advance / 2 - 4, capitalYo.advance / 2 + 3, -24);
    addDots(smallYo, smallYo.advance / 2 - 4, smallYo.advance / 2 + 3, -20);
    font[0xF0] = capitalYo;
    font[0xF1] = smallYo;

    std::vector<GlyphData> glyphs;
    for (auto& [code, glyph] : font) glyphs.push_back(std::move(glyph));
    tolv::draw::format::FontMetrics metrics;
    metrics.ascent = static_cast<std::uint8_t>(kBaseline - kBoxTop);
    metrics.capHeight = 21;
    metrics.descent = static_cast<std::uint8_t>(kBoxBottom - kBaseline);
    metrics.unitPixelsNumerator = kUnitPixelsNumerator;
    metrics.unitPixelsDenominator = kUnitPixelsDenominator;
    const auto bytes = tolv::draw::format::encodeFontFile(metrics, glyphs);

    const std::string temporary = outPath + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "make_font: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
        std::cerr << "make_font: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
