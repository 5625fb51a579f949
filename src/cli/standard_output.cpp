#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <streambuf>

namespace tolv::cli {

namespace {

int g_firstError = 0;
std::ostream* g_output = nullptr;

// Hands every character on to a C stream at once; for standard output the first
// failure's error is kept. What goes to standard error first lets standard output
// pass on what it holds, so that a message follows the text printed before it.
class StdioBuffer : public std::streambuf {
public:
    StdioBuffer(std::FILE* file, bool keepsErrors) : file_(file), keepsErrors_(keepsErrors) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        before();
        if (std::fputc(traits_type::to_char_type(c), file_) == EOF) {
            noteFailure();
            return traits_type::eof();
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        before();
        const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(n), file_);
        if (written < static_cast<std::size_t>(n)) noteFailure();
        return static_cast<std::streamsize>(written);
    }
    int sync() override {
        if (std::fflush(file_) == 0) return 0;
        noteFailure();
        return -1;
    }

private:
    void before() const {
        if (file_ == stderr) std::fflush(stdout);
    }
    void noteFailure() const {
        if (keepsErrors_ && g_firstError == 0) g_firstError = errno != 0 ? errno : EIO;
    }
    std::FILE* file_;
    bool keepsErrors_;
};

} // namespace

std::ostream& standardOutput() {
    static StdioBuffer buffer(stdout, true);
    static std::ostream stream(&buffer);
    g_output = &stream;
    return stream;
}

std::ostream& standardError() {
    static StdioBuffer buffer(stderr, false);
    static std::ostream stream(&buffer);
    return stream;
}

void flushStandardOutput() {
    if (g_output != nullptr) g_output->flush();
}

bool standardOutputGood() {
    return g_output == nullptr || g_output->good();
}

int standardOutputError() {
    return g_firstError;
}

} // namespace tolv::cli
