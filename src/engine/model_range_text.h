#pragma once
// The texts that say where a curve's formulas leave their range: all of them
// here, in code page 866.
#include <string>
#include <string_view>

#include "engine/model_range.h"

namespace tolv::engine {

// The note of one kind of fault at the points `points` (as "3, 5-9"), in a
// circuit of pulse number m.
std::string modelRangeNote(ModelRangeFault fault, std::string_view points, int m);

} // namespace tolv::engine
