#pragma once
// The control-system table of one regulation curve: control voltage and angle of each
// point in a list of at least ten rows (the store is padded first), under the captions
// with the curve's current and the control-system voltages. "~Д~альше" (OK, default)
// and "Отмена" (Cancel); the focus starts on the list. No printing.
#include "engine/state.h"
#include "tv/dialog.h"

namespace tolv::app {

class TCharacteristicList;

class TTableConform : public tv::Dialog {
public:
    // Curve a's rows must be in the store (engine::writeControlVoltages).
    TTableConform(engine::State& state, int a);

    TCharacteristicList* list() const { return list_; }

private:
    TCharacteristicList* list_ = nullptr;
};

} // namespace tolv::app
