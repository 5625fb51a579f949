// A step's result holds either its value or the reason it failed, never both.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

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

// A reason with more in it than words: what a command gives back.
struct Refusal {
    int exitCode = 0;
    std::string message;
};

Result<int, Refusal> parseCount(const std::string& text) {
    return parsePositive(text).mapError([](tolv::os::Failure f) { return Refusal{2, f.why}; });
}

TEST(Result, CarriesItsOwnKindOfReasonAndMapsEitherSide) {
    const Result<int, Refusal> bad = parseCount("x");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().exitCode, 2);
    EXPECT_EQ(bad.error().message, "x: not a whole number");
    const Result<int, Refusal> good = parseCount("12");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 12);

    // map recasts the value and leaves a reason untouched; a moved-only value moves.
    auto twice = parsePositive("21").map([](int n) { return std::to_string(2 * n); });
    static_assert(std::is_same_v<decltype(twice), Result<std::string>>);
    ASSERT_TRUE(twice);
    EXPECT_EQ(*twice, "42");
    auto notMapped = parsePositive("-1").map([](int) -> std::string {
        ADD_FAILURE() << "a failed step's value is not mapped";
        return {};
    });
    ASSERT_FALSE(notMapped);
    EXPECT_EQ(notMapped.why(), "-1: not a whole number");
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    auto unboxed = std::move(owned).map([](std::unique_ptr<int> p) { return *p + 1; });
    ASSERT_TRUE(unboxed);
    EXPECT_EQ(*unboxed, 6);

    // mapError leaves a value untouched.
    const Result<int, Refusal> kept = Result<int>(7).mapError([](tolv::os::Failure) {
        return Refusal{1, "not this"};
    });
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, 7);

    // A fallback stands in for the value of a failed step only.
    EXPECT_EQ(parsePositive("8").valueOr(-1), 8);
    EXPECT_EQ(parsePositive("eight").valueOr(-1), -1);

    // Success alone, with any kind of reason.
    const Result<tolv::os::Done, Refusal> fine = done();
    EXPECT_TRUE(fine.ok());
    const Result<tolv::os::Done, Refusal> refused = Refusal{3, "invalid data"};
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().exitCode, 3);
}

} // namespace
