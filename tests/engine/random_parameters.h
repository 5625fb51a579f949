#pragma once
// Random parameter sets for the sweeps of the runs: inside the ranges of the
// parameter dialog, with the bounds drawn often, since factors break down there.
#include <cmath>
#include <random>
#include <string>

#include "engine/factors.h"
#include "engine/parameter_set.h"

namespace tolv::fixtures {

// A parameter set drawn from the dialog's ranges into `s` (variables and
// circuit constants); one value in eight is exactly 0, one in twenty-five the
// lower and one in twenty-five the upper end of its range; one set in five has
// a group of two to five rows at 0 together.
inline void drawParameters(engine::State& s, std::mt19937& rng) {
    using namespace engine;
    std::uniform_real_distribution<double> unit(0, 1);
    for (int row : kParameterRows) {
        const ValueRange range = *rangeOfRow(row);
        double v = range.MinVal + unit(rng) * (range.MaxVal - range.MinVal);
        // Half of them spread evenly over four decades below the upper bound.
        if (unit(rng) < 0.5) v = range.MaxVal * std::pow(10.0, -4 * unit(rng));
        const double pick = unit(rng);
        if (pick < 0.125) v = 0;
        if (pick >= 0.125 && pick < 0.165) v = range.MinVal;
        if (pick > 0.96) v = range.MaxVal;
        s.MyColl.ChangeValue(row, std::to_string(v).substr(0, 7));
    }
    if (unit(rng) < 0.2) {
        const int together = 2 + static_cast<int>(rng() % 4);
        for (int i = 0; i < together; ++i) s.MyColl.ChangeValue(kParameterRows[rng() % 16], "0");
    }
    loadParameterVariables(s);
    // |Uon| + |Ucm| <= 20 is required by the parameter dialog.
    const double sum = std::fabs(s.params.Uon) + std::fabs(s.params.Ucm);
    if (sum > 20) s.params.Uon *= (20 - std::fabs(s.params.Ucm)) / std::fabs(s.params.Uon);
    s.params.TypeCirCuit = unit(rng) < 0.5 ? tcNul : tcMost;
    s.params.TypeBasicVoltage = unit(rng) < 0.5 ? tvCos : tvPila;
    setCircuitConstants(s.params);
}

// Whether the parameter dialog takes the set in `s.params`: the control voltages
// keep their rule and every derived factor is a finite number.
inline bool acceptedByTheDialog(const engine::State& s) {
    return engine::controlVoltagesAgree(s.params) && engine::undefinedFactorRows(s.params).empty();
}

// A table text holds no "nan" or "inf".
inline bool finiteText(const std::string& line) {
    return line.find("nan") == std::string::npos && line.find("inf") == std::string::npos;
}

} // namespace tolv::fixtures
