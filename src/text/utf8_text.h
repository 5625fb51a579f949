#pragma once
// Checks and repairs of UTF-8 text that comes from outside (file names, command
// lines; text/file_name_text.h tells whether a name is UTF-8): file formats that carry text (XML,
// PDF strings, PNG international text) take only well-formed UTF-8, and XML not even every
// well-formed character.
#include <cstddef>
#include <string>
#include <string_view>

namespace tolv::text {

// The length of the well-formed UTF-8 character at the front of `text` (no overlong
// form, no surrogate, nothing past U+10FFFF); 0 when there is none.
std::size_t utf8CharacterLength(std::string_view text);

// Whether `text` is well-formed UTF-8 without control characters other than tab,
// line feed and carriage return: a text every format the program writes takes.
bool isPrintableUtf8(std::string_view text);

// `text` with each byte that begins no well-formed character, and each control
// character but tab, line feed and carriage return, replaced by U+FFFD.
std::string printableUtf8(std::string_view text);

} // namespace tolv::text
