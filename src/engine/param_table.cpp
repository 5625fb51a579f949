/*
 * Keeps the parameter set as editable code page 866 texts and turns a text into a number only when
 * asked. FillParamsStr appends the default rows, ChangeValue swaps the text of one row, and
 * GetRealValue parses it on each call, so no number is cached here that could go stale. A row is
 * known by its position alone, which is why other code can address the table with fixed row
 * numbers.
 */
#include "engine/param_table.h"

#include "engine/number_parse.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

void TMyColl::ChangeValue(int index, std::string newVal) {
    // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it just
    // as for an index past the end, and the table stays unchanged.
    TParamStr& row = rows_.at(static_cast<size_t>(index));
    row.Value = std::move(newVal);
}

double TMyColl::GetRealValue(int index) const {
    // The view points into the stored row, so trimming shortens the view and leaves the displayed
    // text padded. "220    " is parsed as "220".
    std::string_view v = at(index).Value;
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    // An unreadable text gives the same 0 as a typed "0"; a caller that must tell them apart has
    // to check the text itself.
    return parseReal(v).value_or(0.0);
}

void FillParamsStr(TMyColl& coll) {
    struct Row {
        std::string_view name, abbrev, dim, value, flag;
    };
    // The order is a contract: parameter_set.cpp reads U1 from row 2 and Uon from row 21, with
    // group rows at 1, 7, 11, 14 and 19. Inserting or moving a row shifts every later number.
    static constexpr Row rows[] = {
        {" "_866, " "_866, " "_866, " "_866, kBlankRowFlag},
        {"────── Параметры трансформатора─────"_866, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Первичное напряжение ( фазное )     "_866, "U1     "_866, "В "_866, "220    "_866,
         kParameterRowFlag},
        {"Потери холостого хода               "_866, "Рxx    "_866, "Вт"_866, "800    "_866,
         kParameterRowFlag},
        {"Индуктивное сопротивление рассеяния "_866, "Xa     "_866, "Ом"_866, "0.0121 "_866,
         kParameterRowFlag},
        {"Коэффициент трансформации           "_866, "Kт     "_866, "  "_866, "1.85   "_866,
         kParameterRowFlag},
        {"Приведённое активное сопротивление  "_866, "Ra     "_866, "Ом"_866, "0.0039 "_866,
         kParameterRowFlag},
        {"────── Параметры вентилей ──────────"_866, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Пороговое напряжение                "_866, "U0     "_866, "В "_866, "1.0    "_866,
         kParameterRowFlag},
        {"Диффер. сопрот. во вкл. состоянии   "_866, "Rт     "_866, "Ом"_866, "0.00021"_866,
         kParameterRowFlag},
        {"Минимальный угол пред. на выключение"_866, "\x7F      "_866, "гр"_866, "15     "_866,
         kParameterRowFlag},
        {"────── Параметры реактора ──────────"_866, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Индуктивность                       "_866, "Lp     "_866, "Гн"_866, "0.0023 "_866,
         kParameterRowFlag},
        {"Активное сопротивление              "_866, "Rp     "_866, "Ом"_866, "0.0047 "_866,
         kParameterRowFlag},
        {"────── Параметры нагрузки ──────────"_866, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Индуктивность якоря                 "_866, "Lя     "_866, "Гн"_866, "0.00181"_866,
         kParameterRowFlag},
        {"Активное сопротивление              "_866, "Rя     "_866, "Ом"_866, "0.0099 "_866,
         kParameterRowFlag},
        {"Установившийся ток в нагрузке       "_866, "Iу     "_866, "А "_866, "592    "_866,
         kParameterRowFlag},
        {"Кратность перегрузки                "_866, "Kп     "_866, "  "_866, "2.5    "_866,
         kParameterRowFlag},
        {"────── Параметры системы управления "_866, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Напряжение смещения                 "_866, "Uсм    "_866, "В "_866, "-10    "_866,
         kParameterRowFlag},
        {"Напряжение опорное максимальное     "_866, "Uоп max"_866, "В "_866, "10     "_866,
         kParameterRowFlag},
    };
    // On a table that already has rows these land behind them, and rows 0 to 21 keep their old
    // values; a reset therefore calls freeAll first.
    for (const Row& r : rows)
        coll.insert({std::string(r.name), std::string(r.abbrev), std::string(r.dim),
                     std::string(r.value), std::string(r.flag)});
}

} // namespace tolv::engine
