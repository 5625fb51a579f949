#pragma once
// A shared library opened at run time (dlopen), so that a program that never needs
// it neither loads it nor the libraries it pulls in. Symbols are looked up by name
// and cast to the type of the declaration they stand for:
//     auto init = library.symbol<decltype(&SDL_Init)>("SDL_Init");
// The library stays loaded while the object lives.
#include <string>
#include <utility>

#include "os/result.h"

namespace tolv::draw {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(DynamicLibrary&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)) {}
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary();

    // Opens the library by its file name (searched as the dynamic loader searches)
    // or path; the open library, or why it cannot be loaded, in words a user can
    // act on.
    static os::Result<DynamicLibrary> open(const std::string& name);

    bool isOpen() const { return handle_ != nullptr; }

    // The address of a symbol, or why there is none (the library lacks it, or no
    // library is open).
    os::Result<void*> address(const char* name) const;

    template <class Pointer> os::Result<Pointer> symbol(const char* name) const {
        auto found = address(name);
        if (!found) return found.failure();
        return reinterpret_cast<Pointer>(*found);
    }

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

} // namespace tolv::draw
