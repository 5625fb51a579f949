#pragma once
// Loading the calculation form of the parameter set from the table, the circuit
// constants, the accepted ranges of the parameter rows and the rule that ties
// the two control-system voltages together.
#include <optional>
#include <string_view>

#include "engine/state.h"

namespace tolv::engine {

// The table rows that feed the sixteen parameter variables, in loading order.
inline constexpr int kParameterRows[16] = {2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 15, 16, 17, 18, 20, 21};

struct ValueRange {
    double MinVal, MaxVal;
};

// Accepted range of a parameter row (2 ... 21 without the group rows).
std::optional<ValueRange> rangeOfRow(int row);

// Row of a parameter variable by its symbol (U1, Pxx, ... Uon); nullopt if unknown.
std::optional<int> rowOfSymbol(std::string_view symbol);
// The symbol of the variable that a parameter row feeds.
std::string_view symbolOfRow(int row);

// The variable that parameter row `row` feeds; other rows change nothing.
void setVariableOfRow(Parameters& params, int row, double value);

// The sixteen variables from their rows, in the fixed order; a text that is not
// a number reads as 0.
void loadParameterVariables(State& state);

// n, m, k1, k3 of the circuit in TypeCirCuit.
void setCircuitConstants(Parameters& params);

// |Uon| + |Ucm| must not exceed 20.
bool controlVoltagesAgree(const Parameters& params);

// The reset to defaults without its question: default rows, the variables, the
// given values, the circuit settings (constants of the bridge, which the reset
// selects), run settings, the factors; DataChanged cleared.
void SetDefaultValues(State& state);

} // namespace tolv::engine
