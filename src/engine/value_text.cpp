#include "engine/value_text.h"

#include "engine/str2.h"

namespace tolv::engine {

std::string formatBound(double value) {
    // The bound -0 of a range -Umax ... Umax at Umax = 0 reads 0.
    if (value == 0) value = 0;
    std::string s = fixedText(value, 8, 6);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

} // namespace tolv::engine
