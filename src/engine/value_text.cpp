#include "engine/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/number_parse.h"
#include "engine/str2.h"

namespace tolv::engine {

std::string formatBound(double value) {
    // The bound -0 of a range -Umax ... Umax at Umax = 0 reads 0.
    if (value == 0) value = 0;
    std::string s = fixedText(value, 8, 6);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

namespace {

// Fixed-point with `decimals`, its trailing fraction zeros and point dropped.
std::string trimmedFixed(double value, int width, int decimals) {
    std::string s = fixedText(value, width, decimals);
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::string offeredValueText(double value, const std::string& preferred, std::size_t maxLength,
                             int width, double lo, double hi) {
    // A value the bounds have left behind (the parameters changed since it was
    // used) is offered as the nearest bound, which the check takes.
    if (lo <= hi && (value < lo || value > hi)) {
        value = value < lo ? lo : hi;
        if (value == 0) value = 0; // no "-0"
        return offeredValueText(value, "", maxLength, width, lo, hi);
    }
    auto readsBack = [&](const std::string& t) {
        const auto v = parseReal(t);
        return t.size() <= maxLength && v && *v == value;
    };
    if (!std::isfinite(value) || readsBack(preferred)) return preferred;
    for (int decimals = 0; decimals <= 17; ++decimals) {
        const std::string t = trimmedFixed(value, width, decimals);
        if (t.size() > maxLength) break;
        if (readsBack(t)) return t;
    }
    char buf[64];
    if (const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value); ec == std::errc()) {
        const std::string shortest(buf, end);
        if (readsBack(shortest)) return shortest;
    }
    // No exact text fits: the nearest that does, kept within the bounds.
    std::string best;
    int bestDecimals = -1;
    for (int decimals = 0; decimals <= 17; ++decimals) {
        const std::string t = trimmedFixed(value, width, decimals);
        if (t.size() > maxLength) break;
        best = t, bestDecimals = decimals;
    }
    if (bestDecimals < 0) return preferred;
    const auto near = parseReal(best);
    const bool within = value >= lo && value <= hi;
    if (within && near && (*near < lo || *near > hi)) {
        const double scale = std::pow(10.0, bestDecimals);
        best = trimmedFixed(std::trunc(value * scale) / scale, width, bestDecimals);
    }
    return best;
}

} // namespace tolv::engine
