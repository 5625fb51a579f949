#pragma once
// Checks of option values that CLI11 would otherwise take too kindly: "0x10" as 16,
// "10,,20" as two values, a second --values as more values, an empty file name.
#include <string>
#include <vector>

#include "cli/parser.h"

namespace tolv::cli {

// A whole number written in decimal digits (an optional sign first), nothing else.
CLI::Validator decimalWholeNumber();

// A file name that is not empty.
CLI::Validator nonEmptyFileName();

// --values V1,V2,..: given once, its items separated by commas, none empty.
CLI::Option* addValueListOption(CLI::App& command, std::vector<std::string>& values,
                                const std::string& help);

// `text` cut to a line one can read: its start and end, with "..." for the middle.
std::string readableCut(const std::string& text, std::size_t most = 200);

} // namespace tolv::cli
