#pragma once
// The texts that say where a curve's formulas leave their range: all of them
// here, in code page 866 and in the language of the run.
#include <string>
#include <string_view>

#include "engine/model_range.h"

namespace tolv::engine {

// The mark of a graph's legend whose curve has such points, and the note that
// explains it in the legend area.
std::string_view modelRangeLegendMark();
std::string_view modelRangeLegendNote();

// The note of one kind of fault at the points `points` (as "3, 5-9"), in a
// circuit of pulse number m.
std::string modelRangeNote(ModelRangeFault fault, std::string_view points, int m);

} // namespace tolv::engine
