/*
 * Joins a unit and a range into one line and shortens it in two steps to fit the width.
 */
#include "app/widgets/unit_range_text.h"

#include "engine/value_text.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::app {

using namespace text::literals;

std::string unitAndRangeText(std::string_view unit, double min, double max, std::size_t width) {
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    const std::string range = std::string("от "_tr) + engine::formatBound(min) +
                              std::string(" до "_tr) + engine::formatBound(max);
    std::string line = unit.empty() ? range : std::string(unit) + ", " + range;
    // "В, от -999.99 до 999.99" has 23 characters: at width 20 the unit goes and the 20 of the
    // range fit, at width 10 the range itself is cut.
    if (line.size() > width) line = range;
    if (line.size() > width) line.resize(width);
    return line;
}

} // namespace tolv::app
