#pragma once
// The PDF report of a calculation command (--report FILE.pdf): a title with the
// program's version and the date, the source-data sheet and the parameter table, the
// given values of the run, every table of the run as the viewer shows it, and the
// graph, on numbered A4 pages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_output.h"
#include "draw/cairo_output.h"
#include "engine/state.h"
#include "os/result.h"

namespace tolv::cli {

// The report's blocks, texts in UTF-8; `graph` is left out when nullptr.
std::vector<draw::ReportBlock> reportBlocks(const RunOutput& run, const engine::State& state,
                                            const draw::Drawing* graph,
                                            const draw::DocumentInfo& info);

// The report as PDF bytes, or why cairo could not make them.
os::Result<std::vector<std::uint8_t>> renderReport(const RunOutput& run, const engine::State& state,
                                                   const draw::Drawing* graph,
                                                   const draw::Palette& palette,
                                                   const draw::DocumentInfo& info);

} // namespace tolv::cli
