#include "engine/str2.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The formatting on std::string, for any column and point position.
std::string str2InString(double par1, int Width, int PointPos, bool DelSpace) {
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

// A text in a fixed buffer with room on both sides: the same steps as on a
// string, without taking memory. Columns and point positions up to kMaxColumn.
constexpr int kMaxColumn = 120;

class ColumnText {
public:
    // The fixed-point text of fixedText(value, width, decimals).
    ColumnText(double value, int width, int decimals) {
        char* at = buffer_ + kFront;
        char* end = nullptr;
        if (std::isfinite(value)) end = exactFixed(at, value, decimals);
        if (std::isfinite(value) && end == nullptr) {
            const auto result = std::to_chars(at, buffer_ + kFront + kBody, value,
                                              std::chars_format::fixed, decimals);
            if (result.ec == std::errc()) end = result.ptr;
        }
        if (end == nullptr) {
            const int n = std::snprintf(at, kBody, "%*.*f", width, decimals, value);
            end = at + std::min(std::max(n, 0), kBody - 1);
        }
        begin_ = kFront;
        end_ = static_cast<int>(end - buffer_);
        if (size() < width) padFront(width - size());
    }

    int size() const { return end_ - begin_; }
    char back() const { return buffer_[end_ - 1]; }
    char at(int i) const { return buffer_[begin_ + i]; }
    void popBack() { --end_; }
    void padFront(int n) {
        begin_ -= n;
        std::memset(buffer_ + begin_, ' ', static_cast<std::size_t>(n));
    }
    void padBackTo(int n) {
        while (size() < n) buffer_[end_++] = ' ';
    }
    void cutTo(int n) {
        if (size() > n) end_ = begin_ + n;
    }
    void stripTrailingZeros() {
        while (size() > 0 && back() == '0') popBack();
    }
    // 1-based index of the first ".", 0 when there is none.
    int pointIndex() const {
        for (int i = begin_; i < end_; ++i)
            if (buffer_[i] == '.') return i - begin_ + 1;
        return 0;
    }
    // The point at 1-based `position` turns into a blank; with no point (0) a
    // blank goes in front, as the steps on a string do.
    void blankPoint(int position) {
        if (position == 0)
            padFront(1);
        else
            buffer_[begin_ + position - 1] = ' ';
    }
    void trim() {
        while (size() > 0 && back() == ' ') popBack();
        while (size() > 0 && buffer_[begin_] == ' ') ++begin_;
    }
    void appendTo(std::string& out) const {
        out.append(buffer_ + begin_, static_cast<std::size_t>(size()));
    }

private:
    // Below 2^18 the value times 10^10 is an integer of at most 52 bits once
    // rounded: it is rounded here exactly (to nearest, ties to even) from the
    // double's own bits, and written as digits, the text of the general
    // conversion at a fraction of its cost. nullptr where that does not hold.
    static char* exactFixed(char* at, double value, int decimals) {
        if (decimals != 10 || !(std::fabs(value) < 262144.0)) return nullptr;
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(value), &exponent);
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        const int shift = 53 - exponent; // value = mantissa / 2^shift
        constexpr std::uint64_t kScale = 10000000000ULL;
        using Wide = unsigned __int128;
        const Wide product = static_cast<Wide>(mantissa) * kScale;
        std::uint64_t scaled = 0;
        if (shift <= 0) {
            scaled = static_cast<std::uint64_t>(product << -shift);
        } else if (shift < 127) {
            const Wide rest = product & ((static_cast<Wide>(1) << shift) - 1);
            const Wide half = static_cast<Wide>(1) << (shift - 1);
            scaled = static_cast<std::uint64_t>(product >> shift);
            if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
        }
        char* p = at;
        if (std::signbit(value)) *p++ = '-';
        p = std::to_chars(p, p + 24, scaled / kScale).ptr;
        *p++ = '.';
        std::uint64_t digits = scaled % kScale;
        for (int i = 9; i >= 0; --i) {
            p[i] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        return p + 10;
    }

    // Room in front for the blanks of two passes and the no-point case.
    static constexpr int kFront = 3 * kMaxColumn + 8;
    static constexpr int kBody = 400; // the widest fixed text of a double with 10 decimals
    char buffer_[kFront + kBody + kMaxColumn];
    int begin_ = kFront, end_ = kFront;
};

} // namespace

void appendStr2(std::string& out, double par1, int Width, int PointPos, bool DelSpace) {
    if (Width < 0 || Width > kMaxColumn || PointPos < 0 || PointPos > kMaxColumn) {
        out += str2InString(par1, Width, PointPos, DelSpace);
        return;
    }
    const int width = Width > 0 ? Width : 0;
    ColumnText st(par1, Width, 10);
    st.stripTrailingZeros();
    if (st.size() > 0 && st.back() == '.') st.popBack();
    int position = st.pointIndex();
    // An integer part (with its sign) as wide as the column or wider leaves no
    // room for the point: the fraction is then dropped by rounding, so the text
    // still shows the number instead of a cut-off piece of it.
    if (position > width) {
        st = ColumnText(std::nearbyint(par1), Width, 0);
        position = 0;
    }
    if (position == 0) {
        if (st.size() + 1 < PointPos) st.padFront(PointPos - 1 - st.size());
        st.padBackTo(width);
    } else {
        for (int pass = 0; pass < 2; ++pass) {
            const int lead = PointPos - position;
            if (lead > 0) st.padFront(lead);
            st.padBackTo(width);
            st.cutTo(width);
            st.stripTrailingZeros();
            position = st.pointIndex();
            // A point with no digit behind it turns into a blank. Past the end of
            // the text there is never a blank: the cut left a digit there.
            if (position < st.size() && st.at(position) == ' ') st.blankPoint(position);
        }
    }
    if (DelSpace) st.trim();
    st.appendTo(out);
}

std::string str2(double par1, int Width, int PointPos, bool DelSpace) {
    std::string text;
    appendStr2(text, par1, Width, PointPos, DelSpace);
    return text;
}

std::string str2Reference(double par1, int Width, int PointPos, bool DelSpace) {
    return str2InString(par1, Width, PointPos, DelSpace);
}

} // namespace tolv::engine
