/*
 * Builds the text table that pairs given voltages with their angles, one string a line, framed in
 * code page 866 box characters.
 */
#include "engine/angle_table.h"

#include "engine/str2.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

// The cells are 7 + 8 + 9 = 24 and 7 + 8 + 8 = 23 wide, matching the rulers.
std::string angleTableRow(double voltage, double angle) {
    RowText row;
    row << "│       "_866;
    row.number(voltage, 8, 5) << "         │       "_866;
    row.number(angle, 8, 5) << "        │"_866;
    return row.take();
}

std::vector<std::string> angleTableLines(const State& state) {
    std::vector<std::string> lines{
        std::string("  Таблица соответствия угла заданному напряжению  "_tr),
        std::string("┌────────────────────────┬───────────────────────┐"_866),
        std::string("│ Заданное напряжение ,В │ Угол управления,град  │"_tr),
        std::string("├────────────────────────┼───────────────────────┤"_866)};
    // At most five rows, from slots 19 to 23; with HowValues 0 the bottom ruler directly follows
    // the heading.
    for (int k = 1; k <= state.run.HowValues && k <= 5; ++k)
        lines.push_back(angleTableRow(state.run.zna[18 + k], state.results.a_[18 + k]));
    lines.push_back(std::string("└────────────────────────┴───────────────────────┘"_866));
    return lines;
}

} // namespace tolv::engine
