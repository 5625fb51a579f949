#pragma once
// Where a minimum-current search can take up its passes without making the
// ones before. The search counts its target down from the boundary current in
// steps of its tolerance, a pass a step, and bisects for the target of a pass
// only where the current of the last bisection is not within the tolerance of
// it; it stops at the first bisection that puts the least angle above the
// control angle (or, in some searches, that cannot reach its target). For a
// boundary current of some hundred amperes that is tens of thousands of passes,
// of which only the last few decide what the search leaves behind.
//
// A bisection ends within the tolerance of its target, so what it reaches moves
// with the target and the stop comes once the target has passed the current of
// the stop: the first pass whose bisection would stop is found by halving the
// range of passes. The search takes up its passes a window before that one. Which
// passes bisect depends on the bisection before, but a bisection's current is
// within the tolerance of at most three targets in a row, so the last bisection
// before the window is one of the few passes just before it, and the chains of
// bisections from each of them meet within a few passes; from the pass where they
// meet on, every one of them, and so the search's own, goes the same way.
#include <algorithm>
#include <array>
#include <optional>

namespace tolv::engine {

// The last trial of a bisection: its angle, back-EMF and current, and whether it
// reached its target.
struct Bisected {
    double l, E1, I;
    bool reached;
};

// The search takes up its passes at `pass` as it stands after the bisection
// `before` (which does not stop it, and after which `pass` bisects).
struct Resumption {
    long pass;
    Bisected before;
};

// Fewer passes than this are simply made.
inline constexpr long kLeastPassesToSkip = 4096;

// A search offers:
//   Bisected bisect(long pass)     -- the bisection a pass makes when it bisects
//   bool stops(const Bisected&)    -- whether that bisection ends the search
//   bool bisects(double I, long pass) -- whether a pass bisects after a
//                                       bisection that ended at current I
// `passes` is how many passes the search makes at most; `spread(p, q)` is
// target(p) - target(q). No resumption where anything is not as above: then
// the passes are all made.
template <class Search, class Spread>
std::optional<Resumption> resumptionOf(Search& search, long passes, double tolerance,
                                       Spread&& spread) {
    constexpr long kWindow = 64;      // passes made before the first that stops
    constexpr long kBack = 6;         // where the last bisection before the window may be
    constexpr long kMeetWithin = 512; // passes in which the chains must meet
    if (passes < kLeastPassesToSkip) return std::nullopt;
    auto stopsAt = [&](long pass) { return search.stops(search.bisect(pass)); };
    long first = passes;
    if (stopsAt(passes - 1)) {
        if (stopsAt(0)) return std::nullopt;
        long lo = 0, hi = passes - 1; // lo does not stop, hi does
        while (hi - lo > 1) {
            const long mid = lo + (hi - lo) / 2;
            (stopsAt(mid) ? hi : lo) = mid;
        }
        first = hi;
    }
    const long start = first - kWindow;
    if (start - kBack < 1) return std::nullopt;
    // A current within the tolerance of every target from start - kBack to
    // start - 1 would need them within twice the tolerance of each other.
    if (!(spread(start - kBack, start - 1) > 2.5 * tolerance)) return std::nullopt;

    struct Chain {
        long at;         // the pass it bisects next
        Bisected before; // the bisection before that pass
    };
    auto nextBisecting = [&](const Bisected& b, long from) {
        long k = from + 1;
        while (k < passes && k <= from + kBack && !search.bisects(b.I, k)) ++k;
        return k;
    };
    std::array<Chain, kBack> chains{};
    int count = 0;
    for (long p = start - kBack; p < start; ++p) {
        const Bisected b = search.bisect(p);
        if (search.stops(b)) return std::nullopt;
        const long next = nextBisecting(b, p);
        if (next > p + kBack) return std::nullopt;
        if (next >= start) chains[static_cast<std::size_t>(count++)] = {next, b};
    }
    if (count == 0) return std::nullopt;
    auto chainsEnd = chains.begin() + count;
    auto byPass = [](const Chain& a, const Chain& b) { return a.at < b.at; };
    while (true) {
        const auto [lowest, highest] = std::minmax_element(chains.begin(), chainsEnd, byPass);
        if (lowest->at == highest->at) break;
        if (highest->at >= passes || highest->at > start + kMeetWithin) return std::nullopt;
        const Bisected b = search.bisect(lowest->at);
        if (search.stops(b)) return std::nullopt;
        const long next = nextBisecting(b, lowest->at);
        if (next > lowest->at + kBack) return std::nullopt;
        *lowest = {next, b};
    }
    if (chains[0].at >= passes) return std::nullopt;
    return Resumption{chains[0].at, chains[0].before};
}

} // namespace tolv::engine
