#pragma once
// The comparison as tables: one row per simulated point, one per boundary
// current, and the largest deviation of each circuit, angle and range; as
// Markdown for reading and as CSV for other tools.
#include <string>

#include "spice/validation.h"

namespace tolv::spice {

std::string markdownTables(const ValidationReport& report);
std::string pointsCsv(const ValidationReport& report);
std::string boundariesCsv(const ValidationReport& report);

} // namespace tolv::spice
