#include "engine/count_down.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tolv::engine {

namespace {

std::int64_t bitsOf(double v) {
    return std::bit_cast<std::int64_t>(v);
}

} // namespace

CountDown::CountDown(double start, double step, double least, long most) {
    double x = start;
    long k = 0;
    auto single = [&] {
        runs_.push_back({k, bitsOf(x), 0, 1});
        const double next = x - step;
        if (next == x) advances_ = false;
        x = next;
        ++k;
    };
    while (k < most && x >= least && advances_) {
        // Run of equal steps: only for positive values, and only once two
        // subtractions in a row took off the same number of spacings (a step
        // that is half a spacing off rounds to even, which settles after one).
        int exponent = 0;
        std::frexp(x, &exponent);
        const double low = std::ldexp(1.0, exponent - 1); // the binade is [low, 2 low)
        const double spacing = std::ldexp(1.0, exponent - 53);
        const double y1 = x - step, y2 = y1 - step;
        if (!(x > 0 && step > 0 && y2 >= low)) {
            single();
            continue;
        }
        const std::int64_t stepBits = bitsOf(x) - bitsOf(y1);
        if (!(stepBits > 0 && bitsOf(y1) - bitsOf(y2) == stepBits)) {
            single();
            continue;
        }
        // A step from a value `above` spacings over low stays in the binade, and
        // so takes off stepBits, while above - step / spacing >= 0; two spacings
        // of margin for the rounding of that test.
        const double above = static_cast<double>(bitsOf(x) - bitsOf(low));
        const double room = above - step / spacing - 2;
        if (room < 0) {
            single();
            continue;
        }
        long steps = static_cast<long>(std::floor(room / static_cast<double>(stepBits))) + 1;
        steps = std::min(steps, most - k);
        runs_.push_back({k, bitsOf(x), stepBits, steps});
        x = std::bit_cast<double>(bitsOf(x) - steps * stepBits);
        k += steps;
    }
    runs_.push_back({k, bitsOf(x), 0, 1});
    size_ = k + 1;
}

double CountDown::at(long k) const {
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), k,
                                      [](long key, const Run& r) { return key < r.k0; }) -
                     1;
    return std::bit_cast<double>(run->bits0 - (k - run->k0) * run->stepBits);
}

long CountDown::firstAtOrBelow(double bound, bool orEqual) const {
    auto reached = [&](long k) {
        const double v = at(k);
        return orEqual ? v <= bound : v < bound;
    };
    // The values fall, so the ones that reach the bound are a tail.
    long lo = 0, hi = size_;
    while (lo < hi) {
        const long mid = lo + (hi - lo) / 2;
        if (reached(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace tolv::engine
