// A step's result holds either its value or the reason it failed, never both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "os/result.h"

using tolv::os::done;
using tolv::os::failure;
using tolv::os::Result;

namespace {

Result<int> parsePositive(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return failure(text + ": not a whole number");
    return std::stoi(text);
}

Result<> checkBoth(const std::string& a, const std::string& b) {
    for (const std::string* text : {&a, &b})
        if (auto value = parsePositive(*text); !value) return value.failure();
    return done();
}

TEST(Result, HoldsTheValueOrWhyItFailed) {
    const Result<int> good = parsePositive("42");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 42);
    const Result<int> bad = parsePositive("4x");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.why(), "4x: not a whole number");

    EXPECT_TRUE(checkBoth("1", "2").ok());
    EXPECT_EQ(checkBoth("1", "-2").why(), "-2: not a whole number");

    // A text value is a value, not a reason; a value that only moves moves out.
    const Result<std::string> text = std::string("not a failure");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 13u);
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    std::unique_ptr<int> taken = *std::move(owned);
    EXPECT_EQ(*taken, 7);
}

} // namespace
