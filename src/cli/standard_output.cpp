#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

namespace tolv::cli {

namespace {

int g_firstError = 0;

void noteFailedWrite() {
    if (g_firstError == 0) g_firstError = errno != 0 ? errno : EIO;
}

class StdioKeepingErrors : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (std::fputc(traits_type::to_char_type(c), stdout) == EOF) {
            noteFailedWrite();
            return traits_type::eof();
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(n), stdout);
        if (written < static_cast<std::size_t>(n)) noteFailedWrite();
        return static_cast<std::streamsize>(written);
    }
    int sync() override {
        if (std::fflush(stdout) == 0) return 0;
        noteFailedWrite();
        return -1;
    }
};

} // namespace

void keepStandardOutputErrors() {
    static StdioKeepingErrors buffer;
    if (std::cout.rdbuf() != &buffer) std::cout.rdbuf(&buffer);
}

int standardOutputError() {
    return g_firstError;
}

} // namespace tolv::cli
