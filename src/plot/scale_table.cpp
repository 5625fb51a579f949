/*
 * Builds a rising list of round numbers and searches it from either end, so that bounds come out
 * round. The constructor fills the list once and the searches only read it. Those with an integer
 * cut compare through candidate(), while stepBelow compares the uncut entries.
 */
#include "plot/scale_table.h"

#include <cmath>
#include <limits>

namespace tolv::plot {

namespace {

constexpr double kDecadeSteps[] = {1, 2, 2.5, 4, 5, 8};

} // namespace

ScaleTable::ScaleTable(double largestMagnitude) {
    double decade = 1;
    for (int d = 0; d < 4; ++d, decade *= 10)
        for (double step : kDecadeSteps) entries_.push_back(step * decade);
    entries_.push_back(10000);
    if (!std::isfinite(largestMagnitude)) return;
    // Whole decades after 10000: 20000, 25000, 40000, 50000, 80000, 100000, ...
    const double largest = std::numeric_limits<double>::max();
    while (entries_.back() < largestMagnitude) {
        const double base = entries_.back();
        // One more decade would overflow to infinity, so the table ends here even if short of the
        // magnitude.
        if (base > largest / 10) break;
        for (double step : {2.0, 2.5, 4.0, 5.0, 8.0, 10.0}) entries_.push_back(step * base);
    }
}

double ScaleTable::candidate(int i, bool cutToInteger) const {
    const double entry = (*this)[i];
    return cutToInteger ? std::trunc(entry) : entry;
}

int ScaleTable::ceilingIndex(double value, bool cutToInteger) const {
    // With the cut, 2.3 passes 1, 2 and 2 (from 2.5) and gets 4; uncut it gets 2.5. A value beyond
    // the table gets the last index.
    int i = 1;
    while (value > candidate(i, cutToInteger) && i < count()) ++i;
    return i;
}

double ScaleTable::ceiling(double value, bool cutToInteger) const {
    return candidate(ceilingIndex(value, cutToInteger), cutToInteger);
}

double ScaleTable::floorFromTop(double value, bool cutToInteger) const {
    int i = count();
    while (i >= 1 && value < candidate(i, cutToInteger)) --i;
    return i >= 1 ? candidate(i, cutToInteger) : 0;
}

double ScaleTable::negativeCeiling(double value, bool cutToInteger) const {
    int i = 1;
    while (value < -candidate(i, cutToInteger) && i < count()) ++i;
    return -candidate(i, cutToInteger);
}

double ScaleTable::stepBelow(double bound) const {
    // The comparisons are strict, so the result differs from the bound: 5 gives 4, 1 gives 0, 0
    // gives -1.
    if (bound > 0) {
        for (int i = count(); i >= 1; --i)
            if ((*this)[i] < bound) return (*this)[i];
        return 0;
    }
    for (int i = 1; i <= count(); ++i)
        if (-(*this)[i] < bound) return -(*this)[i];
    return bound - 1; // beyond the table, which the fill prevents
}

} // namespace tolv::plot
