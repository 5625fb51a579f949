#pragma once
// The number formatter of every table, header, graph label and sheet: the
// decimal point in a chosen column, trailing fraction zeros suppressed, surplus
// fraction digits cut at the column edge (not rounded).
#include <string>
#include <string_view>
#include <utility>

namespace tolv::engine {

// `Width`: column width; `PointPos`: 1-based column of the decimal point (the
// units digit lands in PointPos - 1); `DelSpace`: strip surrounding blanks.
std::string str2(double par1, int Width, int PointPos, bool DelSpace);
// The same text appended to `out` (the row builders' way, without a string a number).
void appendStr2(std::string& out, double par1, int Width, int PointPos, bool DelSpace);
// The same formatting made step by step on a string: the plain form the fast one
// is checked against.
std::string str2Reference(double par1, int Width, int PointPos, bool DelSpace);

// A table row built in one string: texts as they stand, numbers as str2 writes
// them (DelSpace off).
class RowText {
public:
    RowText() { text_.reserve(96); }
    RowText& operator<<(std::string_view text) {
        text_ += text;
        return *this;
    }
    RowText& number(double value, int Width, int PointPos) {
        appendStr2(text_, value, Width, PointPos, false);
        return *this;
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Fixed-point text with `decimals` digits in a field of at least `width`
// characters, as a plain width:decimals conversion writes it (rounded).
std::string fixedText(double value, int width, int decimals);

} // namespace tolv::engine
