// The program's counting operators new and delete, linked into this test alone (as
// into the program): every form of new and delete is counted, and blocks keep their
// alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/memory_accounting.h"

namespace tolv::app {
namespace {

// Keeps the compiler from leaving out an allocation it can see is unused.
void* volatile escaped = nullptr;

// The program starts the counting before its first block of the session.
class CountingOperatorNew : public ::testing::Test {
protected:
    void SetUp() override { memory::startCounting(); }
};

TEST(CountingOperatorNewBeforeTheStart, BlocksTakenBeforeTheCountingAreNeverBooked) {
    // This test runs first (its suite is declared first), while nothing counts yet.
    ASSERT_FALSE(memory::counting());
    auto* early = new char[300];
    escaped = early;
    const std::int64_t before = memory::bytesInUse();
    auto* notCounted = new char[500];
    escaped = notCounted;
    EXPECT_EQ(memory::bytesInUse(), before);
    memory::startCounting();
    delete[] early; // taken before: giving it back books nothing either
    EXPECT_EQ(memory::bytesInUse(), before);
    auto* counted = new char[700];
    escaped = counted;
    EXPECT_EQ(memory::bytesInUse() - before, 700);
    delete[] counted;
    delete[] notCounted;
    EXPECT_EQ(memory::bytesInUse(), before);
}

TEST_F(CountingOperatorNew, CountsWhatIsTakenUntilItIsGivenBack) {
    const std::int64_t before = memory::bytesInUse();
    auto* block = new char[1000];
    escaped = block;
    const std::int64_t withBlock = memory::bytesInUse() - before;
    auto* single = new std::int64_t(7);
    escaped = single;
    const std::int64_t withBoth = memory::bytesInUse() - before;
    delete[] block;
    delete single;
    const std::int64_t after = memory::bytesInUse() - before;
    EXPECT_EQ(withBlock, 1000);
    EXPECT_EQ(withBoth, 1000 + static_cast<std::int64_t>(sizeof(std::int64_t)));
    EXPECT_EQ(after, 0);
}

// Blocks taken on several threads at once, some given back on another thread than
// took them: all are counted, and all are given back.
TEST_F(CountingOperatorNew, CountsEveryThreadsBlocks) {
    constexpr int kThreads = 6, kBlocks = 500;
    std::vector<std::vector<char*>> taken(kThreads);
    for (auto& v : taken) v.reserve(kBlocks);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    auto onThreads = [&](auto work) {
        for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
        for (auto& t : threads) t.join();
        threads.clear();
    };
    const std::int64_t before = memory::bytesInUse();
    onThreads([&taken](int t) {
        for (int b = 0; b < kBlocks; ++b) taken[t].push_back(new char[100]);
    });
    EXPECT_EQ(memory::bytesInUse() - before, std::int64_t{kThreads} * kBlocks * 100);
    onThreads([&taken](int t) {
        for (char* block : taken[(t + 1) % kThreads]) delete[] block;
    });
    EXPECT_EQ(memory::bytesInUse() - before, 0);
}

TEST_F(CountingOperatorNew, ContainersGrowAndShrinkBackToZero) {
    const std::int64_t before = memory::bytesInUse();
    std::int64_t grown = 0;
    {
        std::vector<std::string> v;
        for (int i = 0; i < 100; ++i) v.push_back(std::string(50, 'x'));
        escaped = v.data();
        grown = memory::bytesInUse() - before;
    }
    const std::int64_t after = memory::bytesInUse() - before;
    EXPECT_GT(grown, 100 * 50);
    EXPECT_EQ(after, 0);
}

TEST_F(CountingOperatorNew, NothrowFormsAreCountedToo) {
    const std::int64_t before = memory::bytesInUse();
    int* p = new (std::nothrow) int[10];
    escaped = p;
    const std::int64_t taken = memory::bytesInUse() - before;
    delete[] p;
    const std::int64_t after = memory::bytesInUse() - before;
    EXPECT_EQ(taken, 10 * static_cast<std::int64_t>(sizeof(int)));
    EXPECT_EQ(after, 0);
}

TEST_F(CountingOperatorNew, OverAlignedBlocksAreCountedAndKeepTheirAlignment) {
    struct alignas(64) Wide {
        char bytes[100];
    };
    const std::int64_t before = memory::bytesInUse();
    auto* one = new Wide;
    auto* many = new Wide[3];
    escaped = many;
    const std::int64_t taken = memory::bytesInUse() - before;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(many) % 64, 0u);
    delete one;
    delete[] many;
    EXPECT_GE(taken, 4 * static_cast<std::int64_t>(sizeof(Wide)));
    EXPECT_EQ(memory::bytesInUse() - before, 0);
}

// The end-of-program report on a block kept past the measuring point, and on none.
TEST_F(CountingOperatorNew, LostMemoryLineNamesTheBytesNotGivenBack) {
    const std::int64_t oldmem = memory::bytesInUse();
    auto* kept = new char[123];
    escaped = kept;
    const std::int64_t lostWithBlock = memory::bytesInUse() - oldmem;
    delete[] kept;
    const std::int64_t lostWithout = memory::bytesInUse() - oldmem;
    EXPECT_EQ(memory::lostMemoryLine(lostWithBlock), "Потряно 123\aбайт !!!");
    EXPECT_EQ(memory::lostMemoryLine(lostWithout), "");
    EXPECT_EQ(memory::lostMemoryLine(-16), "Потряно -16\aбайт !!!");
}

} // namespace
} // namespace tolv::app
