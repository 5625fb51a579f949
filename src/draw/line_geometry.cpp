/*
 * Turns recorded lines and bars into floating-point shapes to stroke and fill. Lines must pass
 * isDot first, because visibleSegment divides by the length and a dot has none; dotIsSet settles
 * dots. For other lines, the segment's step scales dashesOf, and dashPhase then combines dashes,
 * line and segment to place the pattern.
 */
#include "draw/line_geometry.h"

#include <algorithm>
#include <cmath>

namespace tolv::draw {

// Runs are counted from an assumed set bit, so a pattern that starts clear gets a first run of 0.
// 0xE007 has runs 3, 10, 3, which become lengths 6, 10 with an offset of 3 steps. 0xFFFF is a
// single run, removed again below, so a solid pattern returns no lengths.
Dashes dashesOf(std::uint16_t pattern, double step) {
    std::vector<int> runs; // on, off, on, off, ...
    bool on = true;
    int run = 0;
    for (int bit = 15; bit >= 0; --bit) {
        const bool set = ((pattern >> bit) & 1) != 0;
        if (set != on) {
            runs.push_back(run);
            run = 0;
            on = set;
        }
        ++run;
    }
    runs.push_back(run);
    Dashes d;
    if (runs.size() % 2 == 1) {
        // Ends with a set run: it continues into the first one of the next period.
        d.offset = runs.back() * step;
        runs.front() += runs.back();
        runs.pop_back();
    }
    for (int r : runs) d.lengths.push_back(r * step);
    return d;
}

namespace {

// The part t0 ... t1 (0 <= t0 < t1 <= 1) of the segment from (x0, y0) by (dx, dy) inside
// the rectangle; false when none of it is.
bool clipSegment(double x0, double y0, double dx, double dy, double left, double top, double right,
                 double bottom, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    // Negative p means the segment enters across this edge and raises t0; positive p means it
    // leaves and lowers t1.
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 < t1;
}

} // namespace

bool isDot(const DrawnLine& line) {
    return line.x1 == line.x2 && line.y1 == line.y2;
}

bool dotIsSet(const DrawnLine& line) {
    return ((line.pattern >> (15 - (line.phase & 15))) & 1) != 0;
}

std::optional<LineSegment> visibleSegment(const DrawnLine& line, int width, int height) {
    const double dx = static_cast<double>(line.x2) - line.x1;
    const double dy = static_cast<double>(line.y2) - line.y1;
    const double n = std::max(std::abs(dx), std::abs(dy)); // pixel steps
    const double length = std::hypot(dx, dy);
    const double step = length / n;
    const double ux = dx / length, uy = dy / length;
    // From (0, 0) to (3, 0) the step is 1, so the stroke starts at x = 0 and is 4 long, covering
    // four pixels.
    const double x0 = line.x1 + 0.5 - ux * step / 2, y0 = line.y1 + 0.5 - uy * step / 2;
    const double ex = dx + ux * step, ey = dy + uy * step;
    double t0 = 0, t1 = 1;
    if (!clipSegment(x0, y0, ex, ey, -2, -2, width + 2, height + 2, t0, t1)) return std::nullopt;
    return LineSegment{x0 + t0 * ex, y0 + t0 * ey, x0 + t1 * ex, y0 + t1 * ey, step, t0, n};
}

double dashPhase(const Dashes& dashes, const DrawnLine& line, const LineSegment& segment) {
    const double step = segment.step;
    // The last term is the length cut off before the visible part, so clipping doesn't shift the
    // dashes.
    return std::fmod(dashes.offset + static_cast<double>(line.phase & 15) * step +
                         segment.start * (segment.steps + 1) * step,
                     16 * step);
}

BarRectangle barRectangle(const DrawnBar& bar, int width, int height) {
    // The uneven limits give a bar wholly left of the picture, say -10 to -5, the sides -1 and -2
    // and so width 0, never a negative one.
    const double left = std::clamp(std::min(bar.left, bar.right), -1, width + 1);
    const double right = std::clamp(std::max(bar.left, bar.right), -2, width);
    const double top = std::clamp(std::min(bar.top, bar.bottom), -1, height + 1);
    const double bottom = std::clamp(std::max(bar.top, bar.bottom), -2, height);
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace tolv::draw
