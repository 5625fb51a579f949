#pragma once
// Agreement with a printed or hand-computed value to a relative tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tolv::fixtures {

// `actual` lies within `rel` times |expected| of `expected`; `what` names it.
inline void expectRel(double actual, double expected, double rel, const std::string& what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << what;
}

} // namespace tolv::fixtures
