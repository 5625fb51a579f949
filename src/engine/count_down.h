#pragma once
// The targets of a count-down, x[0] = start and x[k+1] = x[k] - step with each
// subtraction rounded as the machine rounds it, at any k without making the k
// subtractions. Inside a binade the doubles lie evenly, so there every
// subtraction takes off the same number of spacings: the step rounded to the
// spacing. The count-down is kept as runs of such equal steps, and is counted one
// subtraction at a time only where a step leaves its binade or its rounding is
// not yet settled.
#include <cstdint>
#include <limits>
#include <vector>

namespace tolv::engine {

// A `most` that no count-down reaches: it then runs to below `least` (or to
// where its step stops taking anything off).
inline constexpr long kWholeCountDown = std::numeric_limits<long>::max();

class CountDown {
public:
    // The values from `start` on: at most up to x[most], and else at least up to
    // the first one below `least` (a run of equal steps may go on past it).
    CountDown(double start, double step, double least, long most);

    // How many values there are; x[size() - 1] is the last.
    long size() const { return size_; }
    // x[k], 0 <= k < size().
    double at(long k) const;
    // The first k whose x[k] is at or below `bound` (`orEqual`), or below it;
    // size() when there is none.
    long firstAtOrBelow(double bound, bool orEqual) const;
    // False when a subtraction leaves its value unchanged (a step below the
    // spacing): such a count-down never ends.
    bool advances() const { return advances_; }

private:
    // x[k0 + i] for 0 <= i < length has the bits bits0 - i * stepBits.
    struct Run {
        long k0;
        std::int64_t bits0, stepBits;
        long length;
    };
    std::vector<Run> runs_;
    long size_ = 0;
    bool advances_ = true;
};

} // namespace tolv::engine
