#pragma once
// A text chunk of a PNG picture: its keyword (1 to 79 Latin letters, digits, blanks) and
// its UTF-8 text, e.g. {"Title", "..."}, {"Software", "tolv 2.1.0"}.
#include <string>
#include <utility>

namespace tolv::draw {

using PngText = std::pair<std::string, std::string>;

} // namespace tolv::draw
