// The counter behind the lost-memory line at the end of the program. The counting
// operators new and delete are not linked here, so only what a test books is counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "app/shell/memory_accounting.h"

namespace tolv::app {
namespace {

// Bytes booked on several threads at once and given back on another thread than
// booked them: each thread has a slot of its own, and the sum stays exact.
TEST(MemoryAccounting, SumsEveryThreadsSlotAndBalancesAcrossThreads) {
    constexpr int kThreads = 6, kBlocks = 500;
    std::vector<std::thread> threads;
    auto onThreads = [&](auto work) {
        for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
        for (auto& t : threads) t.join();
        threads.clear();
    };
    const std::int64_t before = memory::bytesInUse();
    onThreads([](int t) {
        for (int b = 0; b < kBlocks; ++b) memory::countTaken(100 + static_cast<std::size_t>(t));
    });
    EXPECT_EQ(memory::bytesInUse() - before, std::int64_t{kBlocks} * (kThreads * 100 + 15));
    onThreads([](int t) {
        const int owner = (t + 1) % kThreads;
        for (int b = 0; b < kBlocks; ++b) memory::countGiven(100 + static_cast<std::size_t>(owner));
    });
    EXPECT_EQ(memory::bytesInUse() - before, 0);
}

TEST(MemoryAccounting, LostMemoryLineNamesTheBytesNotGivenBack) {
    const struct {
        std::int64_t lost;
        const char* line;
    } cases[] = {
        {0, ""},
        {123, "Потряно 123\aбайт !!!"},
        {1, "Потряно 1\aбайт !!!"},
        {-16, "Потряно -16\aбайт !!!"},
        {5000000000, "Потряно 5000000000\aбайт !!!"},
    };
    for (const auto& c : cases) EXPECT_EQ(memory::lostMemoryLine(c.lost), c.line) << c.lost;
}

} // namespace
} // namespace tolv::app
