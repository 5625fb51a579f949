/*
 * Wraps a dlopen() handle that has one owner: moving empties the source, and destruction closes
 * what is left. Failures are reported through dlerror() text.
 */
#include "bgi/dynamic_library.h"

#include <dlfcn.h>

namespace tolv::bgi {

namespace {

std::string lastError() {
    // dlerror() clears its message when read, so it is called once and the text copied.
    const char* text = ::dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown reason");
}

} // namespace

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    // Without this test a self-move would close the handle and then keep it.
    if (this != &other) {
        if (handle_ != nullptr) ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

DynamicLibrary DynamicLibrary::open(const std::string& name, std::string& error) {
    ::dlerror(); // forget an earlier failure
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = "the library " + name + " cannot be loaded (" + lastError() + ")";
        return DynamicLibrary();
    }
    return DynamicLibrary(handle);
}

void* DynamicLibrary::address(const char* name, std::string& error) const {
    if (handle_ == nullptr) {
        error = std::string("no library is open to look up ") + name;
        return nullptr;
    }
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (found == nullptr)
        error = std::string("the library has no ") + name + " (" + lastError() + ")";
    return found;
}

} // namespace tolv::bgi
