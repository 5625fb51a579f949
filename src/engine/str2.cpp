#include "engine/str2.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tolv::engine {

std::string fixedText(double value, int width, int decimals) {
    char buf[512];
    // The exact decimal text, rounded to nearest (ties to even), with a point
    // whatever the locale of the process says.
    if (std::isfinite(value) && decimals >= 0 && width >= 0) {
        const auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        if (ec == std::errc()) {
            std::string text(buf, end);
            if (text.size() < static_cast<size_t>(width))
                text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
            return text;
        }
    }
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
    return buf;
}

namespace {

void stripTrailingZeros(std::string& st) {
    while (!st.empty() && st.back() == '0') st.pop_back();
}

// 1-based index of the first ".", 0 when there is none.
size_t pointIndex(const std::string& st) {
    size_t p = st.find('.');
    return p == std::string::npos ? 0 : p + 1;
}

} // namespace

std::string str2(double par1, int Width, int PointPos, bool DelSpace) {
    const size_t width = Width > 0 ? static_cast<size_t>(Width) : 0;
    std::string st = fixedText(par1, Width, 10);
    stripTrailingZeros(st);
    if (!st.empty() && st.back() == '.') st.pop_back();
    size_t position = pointIndex(st);
    // An integer part (with its sign) as wide as the column or wider leaves no
    // room for the point: the fraction is then dropped by rounding, so the text
    // still shows the number instead of a cut-off piece of it.
    if (position > width) {
        st = fixedText(std::nearbyint(par1), Width, 0);
        position = 0;
    }

    if (position == 0) {
        while (st.size() + 1 < static_cast<size_t>(PointPos)) st.insert(st.begin(), ' ');
        while (st.size() < width) st += ' ';
    } else {
        for (int pass = 0; pass < 2; ++pass) {
            int lead = PointPos - static_cast<int>(position);
            if (lead > 0) st.insert(0, static_cast<size_t>(lead), ' ');
            while (st.size() < width) st += ' ';
            if (st.size() > width) st.resize(width);
            stripTrailingZeros(st);
            position = pointIndex(st);
            // A point with no digit behind it turns into a blank. Past the end of
            // the text there is never a blank: the cut left a digit there.
            if (position < st.size() && st[position] == ' ')
                st = st.substr(0, position == 0 ? 0 : position - 1) + ' ' + st.substr(position);
        }
    }
    if (DelSpace) {
        while (!st.empty() && st.back() == ' ') st.pop_back();
        size_t first = st.find_first_not_of(' ');
        st.erase(0, first == std::string::npos ? st.size() : first);
    }
    return st;
}

} // namespace tolv::engine
