/*
 * Turns raw terminal input into the graph screen's key codes, an extended key becoming a prefix
 * code and a second code. New bytes are appended to `pending_` and decoded one key at a time; a
 * tail that may still grow stays there for the next `feed`. When the input falls silent the caller
 * uses `flush`, which settles the tail: a lone ESC becomes the Escape key, and an unfinished
 * escape sequence is dropped.
 */
#include "show/terminal_key_decoder.h"

#include "draw/key_codes.h"
#include "text/cp866.h"

namespace tolv::show {

namespace {

// The extended code of "ESC [ number ~".
int tildeKey(int number) {
    // The numbering has a gap at 16, so the key cannot be computed from the number by one
    // subtraction. An unknown number gives -1, which the caller ignores.
    switch (number) {
    case 11:
        return draw::key::f1;
    case 12:
        return draw::key::f1 + 1;
    case 13:
        return draw::key::f1 + 2;
    case 14:
        return draw::key::f1 + 3;
    case 15:
        return draw::key::f5;
    case 17:
        return draw::key::f6;
    case 18:
        return draw::key::f1 + 6;
    case 19:
        return draw::key::f1 + 7;
    case 20:
        return draw::key::f1 + 8;
    case 21:
        return draw::key::f1 + 9;
    default:
        return -1;
    }
}

// The code of the final letter of "ESC [ A" or "ESC O A"; extended codes negative.
int letterKey(char letter) {
    // The sign tells `emit` how many codes to produce, and 0 stands for a letter without a key.
    switch (letter) {
    case 'A':
        return -draw::key::up;
    case 'B':
        return -draw::key::down;
    case 'C':
        return -draw::key::right;
    case 'D':
        return -draw::key::left;
    case 'P':
        return -draw::key::f1;
    case 'Q':
        return -(draw::key::f1 + 1);
    case 'R':
        return -(draw::key::f1 + 2);
    case 'S':
        return -(draw::key::f1 + 3);
    case 'M':
        return draw::key::enter; // keypad Enter in application mode
    case 'k':
        return draw::key::plus;
    case 'm':
        return draw::key::minus;
    default:
        return 0;
    }
}

// A negative code becomes two entries: -up gives `extended`, then `up`. A positive one is stored
// as it is, and 0 adds nothing.
void emit(std::vector<int>& out, int code) {
    if (code < 0) {
        out.push_back(draw::key::extended);
        out.push_back(-code);
    } else if (code > 0) {
        out.push_back(code);
    }
}

} // namespace

std::vector<int> TerminalKeyDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<int> out;
    // `decodeOne` reads the first byte unchecked, so the buffer must be tested for emptiness
    // before each call.
    while (!pending_.empty() && decodeOne(out, false)) {
    }
    return out;
}

std::vector<int> TerminalKeyDecoder::flush() {
    std::vector<int> out;
    while (!pending_.empty() && decodeOne(out, true)) {
    }
    return out;
}

// Returns true when it has dealt with the start of `pending_`, even if no key came of it, and
// false when more bytes are needed. With `final` set it never returns false, because nothing more
// is expected.
bool TerminalKeyDecoder::decodeOne(std::vector<int>& out, bool final) {
    const unsigned char first = static_cast<unsigned char>(pending_[0]);
    if (first == 0x1B) {
        if (pending_.size() == 1) {
            // An ESC alone may be the Escape key or the first byte of a sequence still on its way;
            // only silence tells them apart.
            if (!final) return false;
            out.push_back(draw::key::escape);
            pending_.erase(0, 1);
            return true;
        }
        const char kind = pending_[1];
        if (kind == 'O') { // SS3: one letter follows
            if (pending_.size() < 3) {
                if (!final) return false;
                pending_.clear();
                return true;
            }
            emit(out, letterKey(pending_[2]));
            pending_.erase(0, 3);
            return true;
        }
        if (kind == '[') { // CSI: parameters, then a final byte 40h..7Eh
            std::size_t end = 2;
            // The Linux console sends F1-F5 as "ESC [ [ A".."ESC [ [ E".
            if (end < pending_.size() && pending_[end] == '[') {
                // This form must be caught before the general scan: '[' is 5Bh, inside the range
                // of final bytes, and would end the sequence one byte early. "ESC [ [ B" gives f1
                // + 1, the key F2.
                if (pending_.size() < 4) {
                    if (!final) return false;
                    pending_.clear();
                    return true;
                }
                const char letter = pending_[3];
                if (letter >= 'A' && letter <= 'E') emit(out, -(draw::key::f1 + (letter - 'A')));
                pending_.erase(0, 4);
                return true;
            }
            while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7E))
                ++end;
            if (end == pending_.size()) {
                if (!final) return false;
                pending_.clear();
                return true;
            }
            const std::string params = pending_.substr(2, end - 2);
            const char finalByte = pending_[end];
            // Removed before it is interpreted, so each return below drops an unknown sequence
            // whole and none of its characters show up as typed keys. For "ESC [ 15 ~" `params` is
            // "15", which gives F5.
            pending_.erase(0, end + 1);
            if (finalByte == '~') {
                // Plain keys only: a modifier (";2") makes it another key.
                if (params.empty() || params.find(';') != std::string::npos) return true;
                int number = 0;
                for (char c : params) {
                    if (c < '0' || c > '9') return true;
                    number = number * 10 + (c - '0');
                }
                const int code = tildeKey(number);
                if (code > 0) emit(out, -code);
            } else if (params.empty()) {
                const int code = letterKey(finalByte);
                // Only the extended keys are valid after "ESC [". The positive codes of
                // `letterKey` belong to the keypad's "ESC O" form, so "ESC [ M" is not taken for
                // Enter.
                if (code < 0) emit(out, code);
            }
            return true;
        }
        // Escape then another key: Alt with that key, which the graph screen does not
        // use; it reads as the Escape key followed by the key.
        out.push_back(draw::key::escape);
        // Only the ESC is removed; the next round decodes what follows on its own, so ESC before
        // "ESC [ A" gives Escape and then Up.
        pending_.erase(0, 1);
        return true;
    }
    if (first == '\r' || first == '\n') {
        out.push_back(draw::key::enter);
        pending_.erase(0, 1);
        return true;
    }
    if (first < 0x80) {
        // Control characters such as Tab pass through with their own values, like letters and
        // digits.
        out.push_back(first);
        pending_.erase(0, 1);
        return true;
    }
    // A UTF-8 character: wait until its bytes are all there.
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    // A Cyrillic letter starts with D0h or D1h and waits for its second byte. A stray continuation
    // byte, 80h to BFh, counts as length 1 and holds nothing up.
    if (pending_.size() < length && !final) return false;
    std::string_view rest(pending_);
    const char32_t cp = text::popUtf8(rest);
    const std::size_t used = pending_.size() - rest.size();
    const unsigned char byte = text::unicodeToCp866(cp, 0);
    // Zero is the fallback for a character that CP866 lacks: it yields no key, but its bytes are
    // still removed below so that decoding moves on.
    if (byte != 0) out.push_back(byte);
    pending_.erase(0, used);
    return true;
}

} // namespace tolv::show
