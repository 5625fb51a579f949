// The program's global operators new and delete: every block is counted in
// app/memory_accounting, so that the end of the program can tell what was never
// given back. Linked into the program alone (not its libraries, tests of the
// libraries, or the sanitizer build, whose own allocator checks every block).
#include <cstddef>
#include <cstdlib>
#include <new>

#include "app/shell/memory_accounting.h"

namespace {

using tolv::app::memory::countGiven;
using tolv::app::memory::counting;
using tolv::app::memory::countTaken;

// Every block carries its size in front, kept at the largest fundamental
// alignment so the caller's part stays aligned as malloc's would be. The top bit
// of the size says the block was counted: one taken before the counting started
// is not booked when it is given back either.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::size_t kCounted = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

void book(void* raw, std::size_t size) noexcept {
    const bool counted = counting();
    *static_cast<std::size_t*>(raw) = size | (counted ? kCounted : 0);
    if (counted) countTaken(size);
}

void unbook(const void* raw) noexcept {
    const std::size_t header = *static_cast<const std::size_t*>(raw);
    if (header & kCounted) countGiven(header & ~kCounted);
}

void* take(std::size_t size) noexcept {
    if (size == 0) size = 1;
    void* raw = std::malloc(size + kHeader);
    if (!raw) return nullptr;
    book(raw, size);
    return static_cast<unsigned char*>(raw) + kHeader;
}

void give(void* p) noexcept {
    if (!p) return;
    void* raw = static_cast<unsigned char*>(p) - kHeader;
    unbook(raw);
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
    book(raw, size);
    return static_cast<unsigned char*>(raw) + align;
}

void giveAligned(void* p, std::align_val_t alignment) noexcept {
    if (!p) return;
    void* raw = static_cast<unsigned char*>(p) - static_cast<std::size_t>(alignment);
    unbook(raw);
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
