#pragma once
// Conversion between code page 866 byte strings, in which the program holds all
// its texts, and UTF-8, which the terminal, the console and the command line speak.
#include <string>
#include <string_view>

namespace tolv::text {

// Unicode code point shown for one code page 866 byte.
char32_t cp866ToUnicode(unsigned char byte);

// Code page 866 byte for a code point; `fallback` when there is none.
unsigned char unicodeToCp866(char32_t cp, unsigned char fallback = '?');

// Whole strings. Invalid UTF-8 sequences and characters outside code page 866
// become `fallback`.
std::string cp866ToUtf8(std::string_view cp866);
std::string utf8ToCp866(std::string_view utf8, unsigned char fallback = '?');

// Appends the UTF-8 form of a code page 866 string (one table look-up a byte).
void appendCp866AsUtf8(std::string& out, std::string_view cp866);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

// Decodes one code point from the front of `utf8`, removing its bytes; returns
// U+FFFD for a malformed sequence (one byte consumed).
char32_t popUtf8(std::string_view& utf8);

} // namespace tolv::text
