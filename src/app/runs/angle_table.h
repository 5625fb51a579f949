#pragma once
// The window that shows the control angle found for each given load voltage.
// "Таблица соответствия угла заданному напряжению": the angle found for each given
// load voltage, with "~Д~альше" (OK, default, focused) and "Отмена" (Cancel). The
// dialog centres itself horizontally.
#include "app/runs/run_context.h"
#include "engine/state.h"
#include "tv/dialog.h"

namespace tolv::app {

class TTableConformAngleToVoltage : public tv::Dialog {
public:
    TTableConformAngleToVoltage(const tv::Rect& bounds, const engine::State& state);
};

// The given-voltage angles (a_[19 ...], Ca_[19 ...]) and their table at the desktop
// bounds (1, 13 - HowValues)-(70, 22); returns the command that closed it (OK or
// Cancel).
tv::Command CallTableConform(RunContext& run);

} // namespace tolv::app
