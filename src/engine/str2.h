#pragma once
// The number formatter of every table, header, graph label and sheet: the
// decimal point in a chosen column, trailing fraction zeros suppressed, surplus
// fraction digits cut at the column edge (not rounded).
#include <string>

namespace tolv::engine {

// `Width`: column width; `PointPos`: 1-based column of the decimal point (the
// units digit lands in PointPos - 1); `DelSpace`: strip surrounding blanks.
std::string str2(double par1, int Width, int PointPos, bool DelSpace);

// Fixed-point text with `decimals` digits in a field of at least `width`
// characters, as a plain width:decimals conversion writes it (rounded).
std::string fixedText(double value, int width, int decimals);

} // namespace tolv::engine
