// The C library of the WebAssembly toolchain declares getrandom but has no body for
// it; the output-file writer takes its random file names from it. getentropy, which
// the library has, gives the same bytes (from the browser's or node's random source).
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    if (length > 256) length = 256; // getentropy's limit; a caller asks again for the rest
    if (::getentropy(buffer, length) != 0) return -1;
    return static_cast<ssize_t>(length);
}
