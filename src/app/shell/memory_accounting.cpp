#include "app/shell/memory_accounting.h"

#include "text/catalogue.h"
#include "text/cp866.h"
#include <algorithm>
#include <atomic>

namespace tolv::app::memory {

using namespace text::literals;

namespace {

// One counter per thread, each on its own cache line, so that threads that
// allocate at once (the workers of a batch) neither fight over one line nor need
// a locked add: a thread owns its slot and alone writes it. Threads past the
// owned slots share the last one, and add to it with a locked add. A block given
// back on another thread than took it makes one slot go below zero; the sum
// stays exact.
constexpr int kSlots = 64;
constexpr int kSharedSlot = kSlots - 1;
struct alignas(64) Slot {
    std::atomic<std::int64_t> bytes{0};
};
Slot slots[kSlots];
std::atomic<int> nextSlot{0};
std::atomic<bool> countingNow{false};

void count(std::int64_t change) noexcept {
    thread_local int slot = -1;
    if (slot < 0) slot = std::min(nextSlot.fetch_add(1, std::memory_order_relaxed), kSharedSlot);
    std::atomic<std::int64_t>& bytes = slots[slot].bytes;
    if (slot == kSharedSlot)
        bytes.fetch_add(change, std::memory_order_relaxed);
    else
        bytes.store(bytes.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

} // namespace

void startCounting() noexcept {
    countingNow.store(true, std::memory_order_relaxed);
}

bool counting() noexcept {
    return countingNow.load(std::memory_order_relaxed);
}

void countTaken(std::size_t size) noexcept {
    count(static_cast<std::int64_t>(size));
}

void countGiven(std::size_t size) noexcept {
    count(-static_cast<std::int64_t>(size));
}

std::int64_t bytesInUse() {
    std::int64_t sum = 0;
    for (const Slot& s : slots) sum += s.bytes.load(std::memory_order_relaxed);
    return sum;
}

std::string lostMemoryLine(std::int64_t lost) {
    if (lost == 0) return {};
    return text::cp866ToUtf8("Потряно "_tr) + std::to_string(lost) + "\a" +
           text::cp866ToUtf8("байт !!!"_tr);
}

} // namespace tolv::app::memory
