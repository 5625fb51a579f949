#pragma once
// File names as code page 866 can show them. A name on disk is a byte string: mostly
// UTF-8, sometimes a name made on another system in a single-byte Cyrillic code page.
// Characters code page 866 lacks are shown by their nearest letter where there is one
// (é as e, ß as ss, і as i), else as '?'; the name stays for display only, the real
// bytes are kept by whoever lists the file.
#include <string>
#include <string_view>

namespace tolv::text {

// The name (or a whole path) in code page 866. A text that is not UTF-8 is read as
// code page 866 itself when every byte above 7Fh is one of its letters, else as
// Windows-1251.
std::string fileNameToCp866(std::string_view onDisk);

// Code page 866 text for one code point: itself, its nearest letters, or "?".
std::string foldToCp866(char32_t cp);

// Whether `bytes` is well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

} // namespace tolv::text
