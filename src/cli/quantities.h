#pragma once
// What the names of the machine-readable output mean: for every parameter, curve
// value and point array its unit and, for the CSV, a column name that carries the
// unit, so that a script needs no table of its own to read the numbers.
#include <optional>
#include <string_view>

namespace tolv::cli {

struct Quantity {
    std::string_view name;    // the name in the JSON output ("It_", "Igr", "Lp")
    std::string_view column;  // the CSV column with its unit ("I_A"); empty for no column
    std::string_view unit;    // "A", "V", "deg", ...; empty for a pure number
    std::string_view meaning; // a few words
};

// Every named quantity of the output: parameters, curve values, point arrays.
const Quantity* quantities(std::size_t& count);

// The quantity of a name, or nothing for a name that is not one.
std::optional<Quantity> quantityOf(std::string_view name);

} // namespace tolv::cli
