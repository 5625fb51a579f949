#include "draw/dynamic_library.h"

#include <dlfcn.h>

namespace tolv::draw {

namespace {

std::string lastError() {
    const char* text = ::dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown reason");
}

} // namespace

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

os::Result<DynamicLibrary> DynamicLibrary::open(const std::string& name) {
    ::dlerror(); // forget an earlier failure
    // Lazily: binding every function of every library a library pulls in (cairo
    // brings a dozen, the X libraries among them) costs more than a report takes to
    // write. The functions used here are looked up one by one below, so a missing
    // one is still found before it is called.
    void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
        return os::failure("the library " + name + " cannot be loaded (" + lastError() + ")");
    return DynamicLibrary(handle);
}

os::Result<void*> DynamicLibrary::address(const char* name) const {
    if (handle_ == nullptr)
        return os::failure(std::string("no library is open to look up ") + name);
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (found == nullptr)
        return os::failure(std::string("the library has no ") + name + " (" + lastError() + ")");
    return found;
}

} // namespace tolv::draw
