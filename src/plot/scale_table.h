#pragma once
// The table of scale values (Mas_) from which every axis bound of the graphs is taken,
// and the three searches over it. The table holds 1, 2, 2.5, 4, 5, 8 times each power
// of ten from 1 to 10000; for larger magnitudes it goes on in the same steps, decade
// by decade, until it covers them, so that every picture has finite bounds.
#include <vector>

namespace tolv::plot {

class ScaleTable {
public:
    static constexpr int kBaseEntries = 25; // 1 ... 10000

    // Fills the table with the base entries and as many further decades as needed to
    // reach `largestMagnitude` (ignored when not finite).
    explicit ScaleTable(double largestMagnitude = 0);

    // Entry i, 1 <= i <= count().
    double operator[](int i) const { return entries_[static_cast<std::size_t>(i - 1)]; }
    int count() const { return static_cast<int>(entries_.size()); }

    // With `cutToInteger` every candidate is first cut to its integer part, so that
    // the entry 2.5 acts as 2.
    //
    // Ceiling: the first candidate from entry 1 upward not below `value`.
    double ceiling(double value, bool cutToInteger) const;
    int ceilingIndex(double value, bool cutToInteger) const;
    // Floor from the top: the first candidate from the last entry downward not above
    // `value`; 0 when `value` lies below entry 1 (between 0 and 1), the bottom then
    // being the axis origin.
    double floorFromTop(double value, bool cutToInteger) const;
    // Negative ceiling: the first negated candidate from entry 1 upward not above
    // `value`.
    double negativeCeiling(double value, bool cutToInteger) const;

    // The next bound below `bound` on the same scale (the next smaller entry, 0 below
    // entry 1, the next larger negated entry below 0); used to part two bounds that
    // the searches made equal, so that no axis has zero length.
    double stepBelow(double bound) const;

private:
    double candidate(int i, bool cutToInteger) const;

    std::vector<double> entries_;
};

} // namespace tolv::plot
