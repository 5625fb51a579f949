#pragma once
// The dialog that asks which of the three energy modes is computed.
// "Вид": the list of the three energy modes with "Ok" (default) and "Отмена". Its data
// record is one tv::ListBoxData: the list shown and its focused line; OK writes the
// focused line back.
//
//     TKindCalcPower dlg(tv::Rect(5, 5, 75, 15));
//     auto texts = engine::energyModeTexts();
//     std::vector<std::string> MyStrColl(texts.begin(), texts.end());
//     tv::DataRecord rc{tv::ListBoxData{&MyStrColl, 0}};
//     if (app.execView(dlg, &rc) == tv::cmOK) Foc = std::get<tv::ListBoxData>(rc[0]).focused;
#include "tv/dialog.h"

namespace tolv::app {

class TKindCalcPower : public tv::Dialog {
public:
    explicit TKindCalcPower(const tv::Rect& bounds);
};

} // namespace tolv::app
