#pragma once
// The dialog that asks given voltage or given angle.
// "Выберите вид расчёта": are load voltages or control angles given? Two buttons,
// neither the default; the dialog ends with cmGivenVoltage or cmGivenCorner, or with
// Cancel on Esc. Up and Down move the focus between the buttons.
#include "tv/dialog.h"

namespace tolv::app {

class TKindCalcOut : public tv::Dialog {
public:
    explicit TKindCalcOut(const tv::Rect& bounds);
    void handleEvent(tv::Event& event) override;
};

} // namespace tolv::app
