#pragma once
// The program's own command numbers (the framework's keep theirs, tv/commands.h).
#include "tv/commands.h"

namespace tolv::app {

inline constexpr tv::Command cmChangeValue = 1004; // inside the parameter dialog
inline constexpr tv::Command cmCalcOut = 1006;
inline constexpr tv::Command cmSetDefault = 1007;
inline constexpr tv::Command cmCalcPower = 1017;
inline constexpr tv::Command cmCalcAdjust = 1028;
inline constexpr tv::Command cmAbout = 65534;

} // namespace tolv::app
