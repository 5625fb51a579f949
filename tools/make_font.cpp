// Build-time generator of the stroked font file "alem.chr" (format in
// src/bgi/file_format.h) from the Hershey font data of Debian's hershey-fonts-data
// package (see HERSHEY-NOTICE):
//   Latin letters, digits, punctuation   timesr.jhf   (complex Roman)
//   Cyrillic А-Щ and а-щ                 cyrilc_1.jhf (complex Cyrillic)
//   Cyrillic Ъ Ы Ь Э Ю Я and ъ ы ь ю я   cyrillic.jhf
//   7Fh as the Greek delta               greekc.jhf   (complex Greek)
// Ё and ё are Е and е with two dots; э is the capital Э brought down to small size,
// since the Hershey sets hold no small one. Usage:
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

#include "bgi/file_format.h"

namespace {

using tolv::bgi::format::GlyphData;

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
// " R" lifts the pen. Long glyphs may continue on the following lines.
std::optional<std::vector<HersheyGlyph>> readHershey(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<HersheyGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.size() < 10) {
            error = path + ": short glyph line";
            return std::nullopt;
        }
        int pairs = 0;
        try {
            pairs = std::stoi(line.substr(5, 3));
        } catch (...) {
            error = path + ": bad pair count";
            return std::nullopt;
        }
        std::string data = line.substr(8);
        while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            data += line;
        }
        if (static_cast<int>(data.size()) < 2 * pairs || pairs < 1) {
            error = path + ": glyph data cut short";
            return std::nullopt;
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
        error = path + ": " + std::to_string(glyphs.size()) + " glyphs, expected 96";
        return std::nullopt;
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

// Converts a Hershey glyph into the file's form: x from the left edge of the advance
// box, y from the baseline; points above the box top are pressed into the space
// between the capitals and the box top (the breve of Й).
GlyphData convert(std::uint8_t code, HersheyGlyph h) {
    h.points = thinStrokes(h.points);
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
            g.points.push_back({tolv::bgi::format::kPenUp, tolv::bgi::format::kPenUp});
            continue;
        }
        int y = p.y;
        if (minY < kBoxTop && y < -12) y = -12 + (y + 12) * (kBoxTop + 12) / (minY + 12);
        y = std::clamp(y, kBoxTop, kBoxBottom);
        g.points.push_back(
            {static_cast<std::int8_t>(p.x + shift), static_cast<std::int8_t>(y - kBaseline)});
    }
    // Drop pen lifts at the ends: a stroke always starts from a point.
    while (!g.points.empty() && g.points.back()[0] == tolv::bgi::format::kPenUp)
        g.points.pop_back();
    while (!g.points.empty() && g.points.front()[0] == tolv::bgi::format::kPenUp)
        g.points.erase(g.points.begin());
    return g;
}

// Two small square dots centred at x1 and x2 (file units), at height y.
void addDots(GlyphData& g, int x1, int x2, int y) {
    for (int x : {x1, x2}) {
        if (!g.points.empty())
            g.points.push_back({tolv::bgi::format::kPenUp, tolv::bgi::format::kPenUp});
        const std::array<std::array<int, 2>, 5> square{
            {{x, y - 1}, {x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}}};
        for (auto [px, py] : square)
            g.points.push_back({static_cast<std::int8_t>(px), static_cast<std::int8_t>(py)});
    }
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
    std::string error;
    std::map<std::string, std::vector<HersheyGlyph>> sets;
    for (const char* name : {"timesr", "cyrilc_1", "cyrillic", "greekc"}) {
        auto glyphs = readHershey(hersheyDir + "/" + name + ".jhf", error);
        if (!glyphs) {
            std::cerr << "make_font: " << error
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
        font[c] = convert(static_cast<std::uint8_t>(c), from("timesr", static_cast<char>(c)));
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
    addDots(capitalYo, capitalYo.advance / 2 - 4, capitalYo.advance / 2 + 3, -23);
    addDots(smallYo, smallYo.advance / 2 - 4, smallYo.advance / 2 + 3, -17);
    font[0xF0] = capitalYo;
    font[0xF1] = smallYo;

    std::vector<GlyphData> glyphs;
    for (auto& [code, glyph] : font) glyphs.push_back(std::move(glyph));
    tolv::bgi::format::FontMetrics metrics;
    metrics.ascent = static_cast<std::uint8_t>(kBaseline - kBoxTop);
    metrics.capHeight = 21;
    metrics.descent = static_cast<std::uint8_t>(kBoxBottom - kBaseline);
    metrics.unitPixelsNumerator = kUnitPixelsNumerator;
    metrics.unitPixelsDenominator = kUnitPixelsDenominator;
    const auto bytes = tolv::bgi::format::encodeFontFile(metrics, glyphs);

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
