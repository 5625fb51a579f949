/*
 * Cuts the input into lines from a 64 KiB buffer, where start_ and end_ bound the bytes not yet
 * handed out. A line that spans several reads is gathered in the caller's string.
 */
#include "cli/request_lines.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace tolv::cli {

RequestLines::RequestLines(int fd) : fd_(fd), buffer_(std::size_t{1} << 16) {}

RequestLines::Next RequestLines::next(std::string& text) {
    text.clear();
    bool tooLong = false;
    for (;;) {
        const char* from = buffer_.data() + start_;
        const std::size_t ready = end_ - start_;
        const void* found = ready > 0 ? std::memchr(from, '\n', ready) : nullptr;
        const std::size_t piece =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - from) : ready;
        // Tested before appending, so the string never exceeds the limit; the rest of the line is
        // then skipped up to its line end.
        if (!tooLong && text.size() + piece > kLongestLine) {
            tooLong = true;
            std::string().swap(text); // not even its room is kept
        }
        if (!tooLong) text.append(from, piece);
        if (found) {
            start_ += piece + 1;
            ++number_;
            return tooLong ? Next::tooLong : Next::line;
        }
        // No line end was found and the whole piece is used up, so the buffer can be refilled from
        // its start.
        start_ = end_ = 0;
        if (ended_) {
            // A last line without its line end still counts.
            if (text.empty() && !tooLong) return Next::end;
            ++number_;
            return tooLong ? Next::tooLong : Next::line;
        }
        if (stop_) {
            pollfd ready{fd_, POLLIN, 0};
            // Wakes every 100 ms to ask stop_.
            while (::poll(&ready, 1, 100) == 0)
                if (stop_()) return Next::end;
        }
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return Next::failed;
        }
        if (got == 0) ended_ = true;
        end_ = static_cast<std::size_t>(got);
    }
}

// False once the input has ended, since next() then returns without waiting.
bool RequestLines::idle() const {
    if (ended_ || std::memchr(buffer_.data() + start_, '\n', end_ - start_)) return false;
    pollfd ready{fd_, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 0;
}

} // namespace tolv::cli
