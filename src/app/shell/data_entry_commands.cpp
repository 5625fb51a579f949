// F5: the parameter dialog. Cancel puts back every value text as it was, and
// with them the variables, circuit constants and factors that a refused "Ok"
// may have loaded from the texts in between.
#include <array>

#include "app/dialogs/parameters.h"
#include "app/shell/application.h"

namespace tolv::app {

void TProg::EnterData() {
    engine::Parameters& p = state_.params;
    tv::DataRecord Mar{static_cast<int>(p.TypeCirCuit) - 1,
                       static_cast<int>(p.TypeBasicVoltage) - 1};
    std::array<std::string, 22> OldValues; // [1 ... 21]
    for (int k = 1; k <= 21; ++k) OldValues[static_cast<size_t>(k)] = state_.MyColl.at(k).Value;

    const engine::Parameters oldParams = p;
    const engine::Factors oldFactors = state_.factors;

    TSelectParams dialog(tv::Rect(1, 0, 79, 22), state_);
    if (execView(dialog, &Mar) == tv::cmCancel) {
        for (int k = 1; k <= 21; ++k)
            state_.MyColl.ChangeValue(k, OldValues[static_cast<size_t>(k)]);
        p = oldParams;
        state_.factors = oldFactors;
    } else {
        state_.DataChanged = true;
    }
    p.TypeCirCuit = static_cast<engine::CircuitType>(std::get<int>(Mar[0]) + 1);
    p.TypeBasicVoltage = static_cast<engine::BasicVoltage>(std::get<int>(Mar[1]) + 1);
}

} // namespace tolv::app
