#include "app/memory_accounting.h"

#include <atomic>

namespace tolv::app::memory {

namespace {

// One counter per thread slot, each on its own cache line, so that threads that
// allocate at once (the workers of a batch) do not fight over one line; a block
// given back on another thread than took it makes one slot go below zero, and the
// sum stays exact.
constexpr int kSlots = 64;
struct alignas(64) Slot {
    std::atomic<std::int64_t> bytes{0};
};
Slot slots[kSlots];
std::atomic<int> nextSlot{0};

std::atomic<std::int64_t>& inUse() {
    thread_local int slot = -1;
    if (slot < 0) slot = nextSlot.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return slots[slot].bytes;
}

} // namespace

void countTaken(std::size_t size) noexcept {
    inUse().fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
}

void countGiven(std::size_t size) noexcept {
    inUse().fetch_sub(static_cast<std::int64_t>(size), std::memory_order_relaxed);
}

std::int64_t bytesInUse() {
    std::int64_t sum = 0;
    for (const Slot& s : slots) sum += s.bytes.load(std::memory_order_relaxed);
    return sum;
}

std::string lostMemoryLine(std::int64_t lost) {
    if (lost == 0) return {};
    return "Потряно " + std::to_string(lost) + "\a" + "байт !!!";
}

} // namespace tolv::app::memory
