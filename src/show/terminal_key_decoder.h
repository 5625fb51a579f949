#pragma once
// Turns the bytes a terminal sends for keys into key codes (key_codes.h): Enter, the
// keypad's Enter, "+" and "-" (also in the keypad's application mode), F1-F10 and
// arrows as extended keys, other characters as their code page 866 byte. Unknown
// escape sequences are dropped whole. A pure state machine: bytes in, codes out.
#include <string>
#include <string_view>
#include <vector>

namespace tolv::show {

class TerminalKeyDecoder {
public:
    // Decodes what it can; an incomplete sequence waits for the next bytes.
    std::vector<int> feed(std::string_view bytes);
    // No more bytes came in time: a waiting lone Escape is the Escape key.
    std::vector<int> flush();
    bool waiting() const { return !pending_.empty(); }

private:
    // Decodes one key from the front of pending_; false when it needs more bytes.
    bool decodeOne(std::vector<int>& out, bool final);

    std::string pending_;
};

} // namespace tolv::show
