#pragma once
// The parameter dialog "Ввод параметров" (78 x 22): the row list with its scroll
// bar, the circuit type and reference shape radio buttons, "~O~k", "Изменить"
// (default: Enter in the list edits the highlighted row) and "Отмена". Its data record
// is the two radio items (circuit type, reference shape). Value edits go straight into
// the table; "~O~k" closes only when GlobalVerifyParams agrees.
#include "engine/state.h"
#include "tv/dialog.h"

namespace tolv::tv {
class RadioButtons;
}

namespace tolv::app {

class TInputScroller;

class TSelectParams : public tv::Dialog {
public:
    TSelectParams(const tv::Rect& Bounds, engine::State& state);

    void handleEvent(tv::Event& event) override;

    // Edits the value of the highlighted row through the value dialog.
    void ChangeParamValue();
    // Loads the variables and the circuit settings from the table and the radio
    // buttons, then checks the control voltages; false (with a message) when they
    // break the rule.
    bool GlobalVerifyParams();

    TInputScroller& list() const { return *list_; }

    double MinVal = 0;
    double MaxVal = 0;

private:
    engine::State& state_;
    TInputScroller* list_ = nullptr;
    tv::RadioButtons* circuit_ = nullptr;
    tv::RadioButtons* shape_ = nullptr;
};

} // namespace tolv::app
