/*
 * Links table rows to the numeric variables used in calculations. Row numbers are the shared key:
 * one table gives the range and symbol of a row, a switch gives its variable, and loading walks
 * kParameterRows through that switch. SetDefaultValues puts these steps in order, from table texts
 * to variables, then circuit constants, then factors.
 */
#include "engine/parameter_set.h"

#include <cmath>
#include <cstdlib>

#include "engine/factors.h"

namespace tolv::engine {

namespace {

struct RowInfo {
    int row;
    std::string_view symbol;
    ValueRange range;
};

// The row numbers here, in variableOfRow and in kParameterRows must stay the same set. The symbols
// are lookup keys, not the abbreviations displayed in the table: row 5 is "Ktr" here.
constexpr RowInfo kRows[16] = {
    {2, "U1", {-999.99, 999.99}}, {3, "Pxx", {0, 999.99}}, {4, "Xa", {0, 9.9999}},
    {5, "Ktr", {0, 9.9999}},      {6, "Ra", {0, 9.9999}},  {8, "U0", {0, 9.99}},
    {9, "Rt", {0, 9.9999}},       {10, "D2", {0, 99.9}},   {12, "Lp", {0, 9.9999}},
    {13, "Rp", {0, 9.9999}},      {15, "L4", {0, 9.9999}}, {16, "R4", {0, 9.9999}},
    {17, "Ip", {0, 9999}},        {18, "K2", {0, 99.99}},  {20, "Ucm", {-20, 20}},
    {21, "Uon", {-20, 20}},
};

double* variableOfRow(Parameters& p, int row) {
    switch (row) {
    case 2:
        return &p.U1;
    case 3:
        return &p.Pxx;
    case 4:
        return &p.Xa;
    case 5:
        return &p.Ktr;
    case 6:
        return &p.Ra;
    case 8:
        return &p.U0;
    case 9:
        return &p.Rt;
    case 10:
        return &p.D2;
    case 12:
        return &p.Lp;
    case 13:
        return &p.Rp;
    case 15:
        return &p.L4;
    case 16:
        return &p.R4;
    case 17:
        return &p.Ip;
    case 18:
        return &p.K2;
    case 20:
        return &p.Ucm;
    case 21:
        return &p.Uon;
    default:
        return nullptr;
    }
}

} // namespace

// Group rows such as 7 have no entry and give nullopt, as do rows outside the table.
std::optional<ValueRange> rangeOfRow(int row) {
    for (const RowInfo& r : kRows)
        if (r.row == row) return r.range;
    return std::nullopt;
}

std::optional<int> rowOfSymbol(std::string_view symbol) {
    for (const RowInfo& r : kRows)
        if (r.symbol == symbol) return r.row;
    return std::nullopt;
}

// An empty view means that the row feeds no variable.
std::string_view symbolOfRow(int row) {
    for (const RowInfo& r : kRows)
        if (r.row == row) return r.symbol;
    return {};
}

// Stores the value without checking its range or touching the table text, so a later
// loadParameterVariables overwrites it from the text.
void setVariableOfRow(Parameters& params, int row, double value) {
    if (double* v = variableOfRow(params, row)) *v = value;
}

void loadParameterVariables(State& state) {
    // The pointer is used without a null check because every row in kParameterRows has a case in
    // variableOfRow; a row added there needs a case too.
    for (int row : kParameterRows)
        *variableOfRow(state.params, row) = state.MyColl.GetRealValue(row);
}

void setCircuitConstants(Parameters& p) {
    // Any value other than tcNul takes the bridge constants.
    if (p.TypeCirCuit == tcNul) {
        p.k1 = 1.17, p.n = 1, p.m = 3, p.k3 = std::sqrt(2.0);
    } else {
        p.k1 = 2.34, p.n = 2, p.m = 6, p.k3 = std::sqrt(6.0);
    }
}

bool controlVoltagesAgree(const Parameters& p) {
    // The signs don't matter and the limit itself passes: the defaults -10 and 10 add up to
    // exactly 20.
    return std::fabs(p.Uon) + std::fabs(p.Ucm) <= 20;
}

void SetDefaultValues(State& state) {
    state.MyColl.freeAll();
    FillParamsStr(state.MyColl);
    loadParameterVariables(state);
    auto& zna = state.run.zna;
    // Only entries 19 to 23 are set; the rest of zna keeps its contents through a reset.
    zna[19] = 30, zna[20] = -30, zna[21] = 15, zna[22] = -15, zna[23] = 0;
    state.params.TypeBasicVoltage = tvCos;
    state.params.TypeCirCuit = tcMost;
    // The constants follow the circuit the reset selects, so that a run right
    // after a reset computes the bridge it shows.
    setCircuitConstants(state.params);
    state.run.HowPoints = 25;
    state.run.HowValues = 3;
    state.run.Idz = 100;
    CalculateFactors(state);
    // Cleared last, so the flag ends up false whatever the steps before did to it.
    state.DataChanged = false;
}

} // namespace tolv::engine
