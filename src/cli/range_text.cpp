/*
 * Words the allowed range of a refused value, or names the bound that leaves no range. Valid
 * bounds are tested first; NaN fails every ordered comparison, so it drops through to its own
 * message.
 */
#include "cli/range_text.h"

#include <cmath>

#include "engine/value_text.h"

namespace tolv::cli {

using engine::formatBound;

namespace {

std::string between(double low, double high) {
    return "must lie between " + formatBound(low) + " and " + formatBound(high);
}

std::string named(std::string_view name, double value) {
    return std::string(name) + " = " + formatBound(value);
}

} // namespace

std::string symmetricRangeText(double bound, std::string_view boundName) {
    // A bound of 0 still counts as a range, holding the single value 0.
    if (bound >= 0) return between(-bound, bound);
    if (std::isnan(bound))
        return "no value can be given: " + std::string(boundName) + " is not a number";
    return "no value can be given: " + named(boundName, bound) + " is negative";
}

std::string rangeText(double low, double high, std::string_view lowName,
                      std::string_view highName) {
    // Equal ends are a valid range. With low 5 and high 3 this fails, neither end is NaN, and the
    // last message reports low as above high.
    if (low <= high) return between(low, high);
    if (std::isnan(low) || std::isnan(high))
        return "no value can be given: " + std::string(lowName) + " or " + std::string(highName) +
               " is not a number";
    return "no value can be given: " + named(lowName, low) + " is above " + named(highName, high);
}

std::string givenRangeText(const engine::GivenValueFault& fault) {
    switch (fault.WhatGiven) {
    case engine::kGivenCurrent:
        return rangeText(fault.Min, fault.Max, "Igr", "Im");
    case engine::kGivenAngles:
        // Only Max is used here and for voltages, since the lower end is its negative.
        return symmetricRangeText(fault.Max, "am");
    default:
        return symmetricRangeText(fault.Max, "Umax");
    }
}

} // namespace tolv::cli
