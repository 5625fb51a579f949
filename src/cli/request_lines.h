#pragma once
// The lines of a batch's input, read from a file descriptor in large pieces. A line
// longer than kLongestLine is passed over to its end and reported by its number
// alone, so that such a line is never held whole, however long it is.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tolv::cli {

class RequestLines {
public:
    static constexpr std::size_t kLongestLine = std::size_t{1} << 20;

    explicit RequestLines(int fd);

    enum class Next {
        line,    // `text` holds the line, without its line end
        tooLong, // the line was longer than kLongestLine and has been passed over
        end,     // the input ended
        failed,  // reading failed (see error())
    };
    Next next(std::string& text);

    // While it waits for input, next() asks this now and then, and gives up (as at
    // the end of the input) when it says so: the batch stops at a failed write even
    // when no more input comes.
    void stopWaitingWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

    long number() const { return number_; } // of the line last returned
    int error() const { return error_; }    // errno of a failed read

    // Whether the next line would have to wait for more input: nothing complete is
    // buffered and the descriptor has nothing ready.
    bool idle() const;

private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t start_ = 0, end_ = 0;
    long number_ = 0;
    int error_ = 0;
    bool ended_ = false;
    std::function<bool()> stop_;
};

} // namespace tolv::cli
