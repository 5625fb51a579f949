#pragma once
// Commands of the run dialogs (each is consumed inside its own modal dialog).
#include "tv/commands.h"

namespace tolv::app {

inline constexpr tv::Command cmGivenVoltage = 1007;
inline constexpr tv::Command cmGivenCorner = 1008;
inline constexpr tv::Command cmSchedules = 1009;
inline constexpr tv::Command cmAdjustSchedulesFromAngle = 1030;
inline constexpr tv::Command cmAdjustSchedulesFromVoltage = 1031;
inline constexpr tv::Command cmAdjustOneComplect = 1032;
inline constexpr tv::Command cmAdjustTwoComplect = 1033;
inline constexpr tv::Command cmPrint = 65534;

} // namespace tolv::app
