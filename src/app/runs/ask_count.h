#pragma once
// Asking for a count with THowManyItems: the prompt, the range and the current count
// (brought within the range) as its start text; the accepted whole number, or nothing
// on Cancel.
#include <optional>
#include <string>

#include "app/runs/run_context.h"
#include "tv/rect.h"

namespace tolv::app {

std::optional<int> askCount(RunContext& run, const tv::Rect& bounds, const std::string& prompt,
                            int min, int max, int current);

} // namespace tolv::app
