// Texts from outside made fit for the file formats: every byte that begins no
// well-formed UTF-8 character, and every control character XML refuses, becomes
// U+FFFD; everything else stays as it is.
#include <gtest/gtest.h>

#include "text/utf8_text.h"

using tolv::text::isPrintableUtf8;
using tolv::text::printableUtf8;

TEST(PrintableUtf8, ReplacesWhatNoFormatTakesAndKeepsTheRest) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"plain", "tolv out --data d/x.dat", "tolv out --data d/x.dat"},
        {"Cyrillic and box drawing", "Схема ┌─┐", "Схема ┌─┐"},
        {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"U+FFFD itself", r, r},
        {"tab, line feed, carriage return", "a\tb\nc\r", "a\tb\nc\r"},
        {"a byte of Latin-1", "d\xff/x", "d" + r + "/x"},
        {"a lone continuation byte", "a\x80z", "a" + r + "z"},
        {"an overlong slash", "\xC0\xAF", r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"a sequence cut short", "ab\xE2\x94", "ab" + r + r},
        {"a control character", "a\x01z\x7F", "a" + r + "z" + r},
        {"a C1 control", "a\xC2\x85z", "a" + r + "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printableUtf8(c.in), c.out);
        EXPECT_EQ(isPrintableUtf8(c.in), c.in == c.out);
    }
}
