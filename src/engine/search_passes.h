#pragma once
// How the minimum-current searches make their count-down passes: where that
// is safe, from the window of passes that decides their result (see
// pass_skipping.h), or every one of them. Both leave the same values to the
// last bit; every pass is there to check that.
namespace tolv::engine {

enum class SearchPasses { fromDecidingWindow, everyOne };

// How a search ended: whether it was finished, and the first pass it made (0
// when it made every one).
struct SearchEnd {
    bool finished;
    long firstPass;
};

} // namespace tolv::engine
