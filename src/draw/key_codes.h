#pragma once
// Keys as the graph screen's key loop reads them: one character code per read; an
// extended key (function keys, arrows) reads as 0 followed by its scan code.
#include <deque>

namespace tolv::draw {

namespace key {
inline constexpr int extended = 0;
inline constexpr int enter = 13;
inline constexpr int escape = 27;
inline constexpr int plus = '+';
inline constexpr int minus = '-';
// Scan codes that follow an `extended` 0.
inline constexpr int f1 = 59; // F1..F10 are 59..68
inline constexpr int f5 = 63;
inline constexpr int f6 = 64;
inline constexpr int up = 72;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int down = 80;
} // namespace key

// The codes a backend has received and the key loop has not read yet.
class KeyCodes {
public:
    void push(int code) { codes_.push_back(code); }
    void pushExtended(int scanCode) {
        codes_.push_back(key::extended);
        codes_.push_back(scanCode);
    }
    bool empty() const { return codes_.empty(); }
    int pop() {
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }
    void clear() { codes_.clear(); }

private:
    std::deque<int> codes_;
};

} // namespace tolv::draw
