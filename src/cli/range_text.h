#pragma once
// The reason a given value is refused for lying outside its range.
#include <string>
#include <string_view>

#include "engine/given_values.h"

namespace tolv::cli {

// "must lie between MIN and MAX"; when the data leave no value between the
// bounds (MIN above MAX, or a bound that is not a number) it says so and names
// the bound that empties the range. `boundName` names a symmetric range
// -bound ... bound (Umax, am); `lowName` and `highName` the ends of any other.
std::string symmetricRangeText(double bound, std::string_view boundName);
std::string rangeText(double low, double high, std::string_view lowName, std::string_view highName);

// The range of a refused given value: +-Umax for voltages, +-am for angles,
// Igr ... Im for a current.
std::string givenRangeText(const engine::GivenValueFault& fault);

} // namespace tolv::cli
