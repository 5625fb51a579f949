#pragma once
// The table of the angles found for the given load voltages, shown in voltage
// mode before the external run computes its curves: a title line, three
// heading lines, one row per given value and a bottom ruler, each 50
// characters wide (the title 52) and centred in its dialog.
#include <string>
#include <vector>

#include "engine/state.h"

namespace tolv::engine {

// Row of one given value: "│       " V "         │       " A "        │", V the
// voltage and A the angle, each in width 8 with the point in column 5.
std::string angleTableRow(double voltage, double angle);

// The dialog's centred lines in row order: row 1 the title, rows 2 ... 4 the
// heading, rows 5 ... 4 + HowValues the values zna[18 + k] with a_[18 + k], and
// row 5 + HowValues the bottom ruler.
std::vector<std::string> angleTableLines(const State& state);

} // namespace tolv::engine
