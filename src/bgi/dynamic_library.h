#pragma once
// A shared library opened at run time (dlopen), so that a program that never needs
// it neither loads it nor the libraries it pulls in. Symbols are looked up by name
// and cast to the type of the declaration they stand for:
//     auto init = library.symbol<decltype(&SDL_Init)>("SDL_Init");
// The library stays loaded while the object lives.
#include <string>
#include <utility>

namespace tolv::bgi {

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
    // or path. On failure the object stays closed and error says why, in words a
    // user can act on.
    static DynamicLibrary open(const std::string& name, std::string& error);

    bool isOpen() const { return handle_ != nullptr; }

    // The address of a symbol; nullptr (and error set) when the library lacks it.
    void* address(const char* name, std::string& error) const;

    template <class Pointer> Pointer symbol(const char* name, std::string& error) const {
        return reinterpret_cast<Pointer>(address(name, error));
    }

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

} // namespace tolv::bgi
