/*
 * Supplies the query string and sorts the reply bytes into recognised answers and leftovers in a
 * single pass. The parser keeps no state between calls: the collecting loop passes it the whole
 * buffer again after each read, so a sequence cut off at the end simply lands in `rest` until a
 * later call sees it whole. The device attributes answer sets `complete` and ends the pass.
 */
#include "show/terminal_answers.h"

#include <algorithm>

namespace tolv::show {

namespace {

// The numbers of "a;b;c" (empty parts as 0); nothing when another character shows.
std::optional<std::vector<int>> numbers(std::string_view text) {
    // Starting with one zero makes empty parts count: "" gives 0, and "4;;7" gives 4, 0, 7.
    std::vector<int> out{0};
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Checked before the multiplication, so a value can reach at most 100000 * 10 + 9 =
            // 1000009 and never overflows.
            if (out.back() > 100000) return std::nullopt;
            out.back() = out.back() * 10 + (c - '0');
        } else if (c == ';') {
            out.push_back(0);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

bool TerminalAnswers::sixel() const {
    return std::find(attributes.begin(), attributes.end(), 4) != attributes.end();
}

std::string_view terminalQueries(bool withKitty) {
    constexpr std::string_view all = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
                                     "\x1b[?2;1;0S"
                                     "\x1b[14t"
                                     "\x1b[c";
    // The kitty query stands first, so cutting at the second one removes it whole. The view points
    // into a string literal and stays valid after the return.
    return withKitty ? all : all.substr(all.find("\x1b[?2;"));
}

TerminalAnswers parseTerminalAnswers(std::string_view bytes) {
    TerminalAnswers a;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
            a.rest += bytes[i++];
            continue;
        }
        if (bytes[i + 1] == '_') { // an application program command: up to ESC '\'
            const std::size_t end = bytes.find("\x1b\\", i + 2);
            // `i` still points at the ESC, so the unfinished string is copied to `rest` after the
            // loop.
            if (end == std::string_view::npos) break;
            const std::string_view body = bytes.substr(i + 2, end - i - 2);
            if (body.starts_with("G") && body.find(";OK") != std::string_view::npos) a.kitty = true;
            i = end + 2;
            continue;
        }
        if (bytes[i + 1] != '[') {
            a.rest += bytes[i++];
            continue;
        }
        // A control sequence: parameters, then its final byte.
        std::size_t end = i + 2;
        while (end < bytes.size() &&
               ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == '?'))
            ++end;
        if (end >= bytes.size()) break;
        const char final = bytes[end];
        std::string_view params = bytes.substr(i + 2, end - i - 2);
        const bool privateMark = params.starts_with("?");
        if (privateMark) params.remove_prefix(1);
        const auto values = numbers(params);
        bool answer = false;
        if (values && privateMark && final == 'c') {
            a.complete = true;
            // `numbers` turns an empty text into a single 0, which is skipped here so that "ESC [
            // ? c" lists no attributes.
            a.attributes.assign(values->begin() + (params.empty() ? 1 : 0), values->end());
            answer = true;
        } else if (values && privateMark && final == 'S' && values->size() >= 2 &&
                   (*values)[0] == 2) {
            // Status 0 is success; any other leaves the limit unknown.
            if (values->size() >= 4 && (*values)[1] == 0 && (*values)[2] > 0 && (*values)[3] > 0)
                a.sixelLimit = draw::PixelSize{(*values)[2], (*values)[3]};
            answer = true;
        } else if (values && !privateMark && final == 't' && values->size() >= 3 &&
                   (*values)[0] == 4) {
            // The answer gives the height first: "4;600;800" becomes a width of 800 and a height
            // of 600.
            if ((*values)[1] > 0 && (*values)[2] > 0)
                a.windowPixels = draw::PixelSize{(*values)[2], (*values)[1]};
            answer = true;
        }
        if (answer) {
            i = end + 1;
            // Whatever follows the closing answer is not examined and goes to `rest` as typed
            // keys.
            if (a.complete) break;
        } else {
            // Not an answer (a key such as F5): kept whole for the key decoder.
            a.rest += std::string(bytes.substr(i, end + 1 - i));
            i = end + 1;
        }
    }
    if (i < bytes.size()) a.rest += std::string(bytes.substr(i));
    return a;
}

} // namespace tolv::show
