#pragma once
// The words with which a parameter set whose derived factors are not finite
// numbers is refused: by the parameter dialog, the command line and the data file.
#include <string>
#include <vector>

#include "engine/factors.h"
#include "engine/param_table.h"

namespace tolv::engine {

// One text per group, in English (UTF-8), with the variable names:
// "Ktr is 0 or too close to 0", "Ra, Rt, Rp, R4 are all 0 or too close to 0".
std::string undefinedFactorsEn(const ParameterGroups& groups);

// The lines of the parameter dialog's message (code page 866), one per group,
// with the abbreviations of the table: "Kт равен 0 или близок к 0", "Ra, Rт, Rp, Rя
// все равны 0 или близки к 0".
std::vector<std::string> undefinedFactorsRu(const ParameterGroups& groups, const TMyColl& table);

} // namespace tolv::engine
