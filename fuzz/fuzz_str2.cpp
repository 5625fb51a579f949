// The number formatter over every width and point column: no crash, and a text
// without blank removal is never shorter than its column.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/str2.h"

using tolv::engine::str2;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double) + 3) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return 0;
    int width = data[sizeof(double)] % 21;
    int point = 1 + data[sizeof(double) + 1] % 20;
    bool delSpace = data[sizeof(double) + 2] & 1;
    std::string s = str2(value, width, point, delSpace);
    if (s.find("nan") != std::string::npos || s.find("inf") != std::string::npos) std::abort();
    if (!delSpace && s.size() < static_cast<std::size_t>(width)) std::abort();
    return 0;
}
