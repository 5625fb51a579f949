#pragma once
// The data file that the default parameter set saves as, for tests that write,
// read or compare it.
#include <string>

#include "text/cp866.h"

namespace tolv::fixtures {

// Its 24 lines, as UTF-8 for readability.
inline constexpr const char* kDefaultDataFileLines[24] = {"Data file from Tolv ( Grambeck )",
                                                          "───────",
                                                          "220    ",
                                                          "800    ",
                                                          "0.0121 ",
                                                          "1.85   ",
                                                          "0.0039 ",
                                                          "───────",
                                                          "1.0    ",
                                                          "0.00021",
                                                          "15     ",
                                                          "───────",
                                                          "0.0023 ",
                                                          "0.0047 ",
                                                          "───────",
                                                          "0.00181",
                                                          "0.0099 ",
                                                          "592    ",
                                                          "2.5    ",
                                                          "───────",
                                                          "-10    ",
                                                          "10     ",
                                                          "C",
                                                          "B"};

// The file's bytes (code page 866, CR LF line ends) with line `n` (1-based)
// replaced by the bytes `line`; n = 0 replaces none.
inline std::string defaultDataFileWithLine(int n, const std::string& line) {
    std::string out;
    for (int i = 1; i <= 24; ++i)
        out += (i == n ? line : text::utf8ToCp866(kDefaultDataFileLines[i - 1])) + "\r\n";
    return out;
}

// The file's bytes as the default parameter set saves them.
inline std::string defaultDataFileBytes() {
    return defaultDataFileWithLine(0, {});
}

} // namespace tolv::fixtures
