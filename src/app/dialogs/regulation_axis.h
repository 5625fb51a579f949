#pragma once
// The dialog that asks whether the regulation graph runs against the control angle or voltage.
// "На график вывести зависимость напряжения на двигателе...": against the control
// angle (GraphSelect.sub = 1) or the control voltage (2). The dialog ends with the
// button's command, or with Cancel on Esc. Up and Down move between the buttons.
#include "engine/state.h"
#include "tv/dialog.h"

namespace tolv::app {

class TKindAdjustShedule : public tv::Dialog {
public:
    TKindAdjustShedule(const tv::Rect& bounds, engine::TGraphSelect& GraphSelect);
    void handleEvent(tv::Event& event) override;

private:
    engine::TGraphSelect& select_;
};

} // namespace tolv::app
