#pragma once
// The line a value dialog shows before anything is typed: the unit of the value and
// the range the dialog accepts ("В, от -999.99 до 999.99"), code page 866.
#include <string>
#include <string_view>

namespace tolv::app {

// `unit` may be empty (a count, a ratio): then the range alone. A line longer than
// `width` (a range of long numbers in a narrow dialog) drops the unit, then is cut.
std::string unitAndRangeText(std::string_view unit, double min, double max, std::size_t width = 76);

} // namespace tolv::app
