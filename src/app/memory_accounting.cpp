#include "app/memory_accounting.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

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

// Every block carries its size in front, kept at the largest fundamental
// alignment so the caller's part stays aligned as malloc's would be.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* take(std::size_t size) noexcept {
    if (size == 0) size = 1;
    void* raw = std::malloc(size + kHeader);
    if (!raw) return nullptr;
    *static_cast<std::size_t*>(raw) = size;
    inUse().fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    return static_cast<unsigned char*>(raw) + kHeader;
}

void give(void* p) noexcept {
    if (!p) return;
    void* raw = static_cast<unsigned char*>(p) - kHeader;
    inUse().fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(raw)),
                      std::memory_order_relaxed);
    std::free(raw);
}

// Over-aligned blocks: the header is one alignment step long, so the caller's part
// keeps the alignment asked for.
void* takeAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    if (size == 0) size = 1;
    const std::size_t total = (size + align + align - 1) / align * align;
    void* raw = std::aligned_alloc(align, total);
    if (!raw) return nullptr;
    *static_cast<std::size_t*>(raw) = size;
    inUse().fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    return static_cast<unsigned char*>(raw) + align;
}

void giveAligned(void* p, std::align_val_t alignment) noexcept {
    if (!p) return;
    void* raw = static_cast<unsigned char*>(p) - static_cast<std::size_t>(alignment);
    inUse().fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(raw)),
                      std::memory_order_relaxed);
    std::free(raw);
}

template <class Take> void* orThrow(Take take) {
    for (;;) {
        if (void* p = take()) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* takeOrThrow(std::size_t size) {
    return orThrow([=] { return take(size); });
}

void* takeAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    return orThrow([=] { return takeAligned(size, alignment); });
}

} // namespace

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

using tolv::app::memory::give;
using tolv::app::memory::giveAligned;
using tolv::app::memory::take;
using tolv::app::memory::takeAligned;
using tolv::app::memory::takeAlignedOrThrow;
using tolv::app::memory::takeOrThrow;

void* operator new(std::size_t size) {
    return takeOrThrow(size);
}
void* operator new[](std::size_t size) {
    return takeOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}
void operator delete(void* p) noexcept {
    give(p);
}
void operator delete[](void* p) noexcept {
    give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    give(p);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return takeAlignedOrThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return takeAlignedOrThrow(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return takeAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return takeAligned(size, a);
}
void operator delete(void* p, std::align_val_t a) noexcept {
    giveAligned(p, a);
}
void operator delete[](void* p, std::align_val_t a) noexcept {
    giveAligned(p, a);
}
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
    giveAligned(p, a);
}
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept {
    giveAligned(p, a);
}
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    giveAligned(p, a);
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    giveAligned(p, a);
}
