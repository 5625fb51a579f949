/*
 * Runs the parameter dialog on top of the shared engine state. The list shows state_.MyColl by
 * reference, so an accepted value edit is in the table at once, before OK and regardless of a
 * later Cancel. The Change button, Enter and a double click in the list all arrive as
 * cmChangeValue and lead to ChangeParamValue. OK first passes through GlobalVerifyParams, which
 * copies table and radio buttons into state_.params and can keep the dialog open. The state must
 * outlive the dialog.
 */
#include "app/dialogs/parameters.h"

#include "app/views/help.h"

#include "app/dialogs/message.h"
#include "app/dialogs/parameter_rows.h"
#include "app/dialogs/value.h"
#include "app/shell/commands.h"
#include "app/widgets/centred_button.h"
#include "engine/factors.h"
#include "engine/parameter_set.h"
#include "engine/undefined_factors_text.h"
#include "text/catalogue.h"
#include "text/literal.h"
#include "tv/application.h"
#include "tv/button.h"
#include "tv/label.h"
#include "tv/radio_buttons.h"
#include "tv/scroll_bar.h"

namespace tolv::app {

using namespace text::literals;

namespace {

std::string withoutTrailingSpaces(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Makes an owned string of a catalogue text, as the views take std::string.
std::string cp(std::string_view s) {
    return std::string(s);
}

} // namespace

TSelectParams::TSelectParams(const tv::Rect& Bounds, engine::State& state)
    : tv::Dialog(Bounds, cp("Ввод параметров"_tr)), state_(state) {
    setHelpContext(hcParameters);
    // The scroll bar comes first because the list is constructed with a pointer to it.
    auto* bar = insert(std::make_unique<tv::ScrollBar>(tv::Rect(75, 3, 76, 14)));
    list_ = insert(std::make_unique<TInputScroller>(tv::Rect(2, 3, 75, 14), bar, state_.MyColl));
    // 49 is the offset of the short name within a list line: 47 characters of name and two of
    // separator.
    insert(std::make_unique<tv::Label>(tv::Rect(2, 2, 75, 3),
                                       std::string(49, ' ') + cp("Обозн   Един Значение"_tr)));
    circuit_ = insert(std::make_unique<tv::RadioButtons>(
        tv::Rect(3, 16, 30, 18),
        std::vector<std::string>{cp("Трёхфазная ~н~улевая"_tr), cp("Трёхфазная ~м~остовая"_tr)}));
    insert(std::make_unique<tv::Label>(tv::Rect(3, 15, 13, 16), cp("Тип схемы"_tr)));
    shape_ = insert(std::make_unique<tv::RadioButtons>(
        tv::Rect(48, 16, 75, 18),
        std::vector<std::string>{cp("~к~осинусоидальное"_tr), cp("~п~илообразное"_tr)}));
    insert(std::make_unique<tv::Label>(tv::Rect(48, 15, 58, 16), cp("Форма Uon"_tr)));
    insert(std::make_unique<tv::Button>(tv::Rect(4, 19, 16, 21), "~O~k", tv::cmOK,
                                        tv::Button::bfNormal));
    insert(std::make_unique<TMyButton>(19, 12, cp("Изменить"_tr), cmChangeValue,
                                       tv::Button::bfDefault));
    insert(std::make_unique<tv::Button>(tv::Rect(62, 19, 74, 21), cp("Отмена"_tr), tv::cmCancel,
                                        tv::Button::bfNormal));
    list_->focus();
}

void TSelectParams::handleEvent(tv::Event& event) {
    if (event.what == tv::EventType::Command) {
        if (event.command == cmChangeValue) {
            ChangeParamValue();
            event.clear();
            return;
        }
        // Clearing the command keeps it from tv::Dialog, which would close the dialog. Cancel is
        // not checked.
        if (event.command == tv::cmOK && !GlobalVerifyParams()) {
            event.clear();
            return;
        }
    }
    tv::Dialog::handleEvent(event);
}

void TSelectParams::ChangeParamValue() {
    // The row edited is always the one the user sees highlighted.
    list_->scrollFocusedIntoView();
    const int row = list_->FocusedString();
    // The limits depend on the row, so they are looked up for each edit and kept in MinVal and
    // MaxVal.
    const std::optional<engine::ValueRange> range = engine::rangeOfRow(row);
    if (!range) return; // the highlight never rests on another row
    MinVal = range->MinVal;
    MaxVal = range->MaxVal;
    const engine::TParamStr& r = state_.MyColl.at(row);
    const std::string description = withoutTrailingSpaces(r.Name);
    // The trailing blanks go before the text enters the 7-character input line, so they take up
    // none of its room: "220  " is offered as "220".
    std::string edit = withoutTrailingSpaces(r.Value);
    if (tv::Application* app = application()) {
        TChangeValue dialog(tv::Rect(10, 6, 65, 15), cp("Смена значения"_tr), description, MinVal,
                            MaxVal, 7, r.Dimension);
        tv::DataRecord data{edit};
        if (app->execView(dialog, &data) == tv::cmOK) edit = std::get<std::string>(data[0]);
    }
    // Also after Cancel: the old text comes back without its trailing blanks.
    state_.MyColl.ChangeValue(row, edit);
}

// The order matters: the table values are loaded first, the circuit type and voltage shape are set
// from the radio buttons, and only then are the constants derived and the checks made. p refers to
// the shared state, so what was loaded stays there even when the result is false. Without an
// application the refusal is the same, only without a message.
bool TSelectParams::GlobalVerifyParams() {
    engine::Parameters& p = state_.params;
    engine::loadParameterVariables(state_);
    // Radio items count from 0 and the engine's kinds from 1, so the first item gives 1 and the
    // second 2.
    p.TypeCirCuit = static_cast<engine::CircuitType>(circuit_->value() + 1);
    p.TypeBasicVoltage = static_cast<engine::BasicVoltage>(shape_->value() + 1);
    engine::setCircuitConstants(p);
    tv::Application* app = application();
    if (!engine::controlVoltagesAgree(p)) {
        if (app) {
            TStaticStrings s{cp("Внимание !!!"_tr), cp("Сумма модулей напряжений смещения"_tr),
                             cp("и опорного максимального"_tr), cp("не должна быть больше 20"_tr)};
            TUniversalStaticText message(s, 3);
            app->execView(message);
        }
        return false;
    }
    // Every calculation divides by Ktr, U1 and the sums rs and xs: a set that
    // leaves a factor infinite or undefined is not taken.
    const engine::ParameterGroups undefined = engine::undefinedFactorRows(p);
    if (undefined.empty()) return true;
    if (app) {
        TStaticStrings s{cp("Внимание !!!"_tr), cp("Коэффициенты схемы не определены"_tr),
                         cp("(деление на ноль):"_tr)};
        int count = 2;
        for (const std::string& line : engine::undefinedFactorsRu(undefined, state_.MyColl))
            if (count < 10) s[static_cast<size_t>(++count)] = line;
        TUniversalStaticText message(s, count);
        app->execView(message);
    }
    return false;
}

} // namespace tolv::app
