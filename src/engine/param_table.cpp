/*
 * Fills the parameter table with its default rows and gives access to their values, which are kept
 * as text and turned into numbers only when read. A row is known by its position alone, so the
 * order of the defaults must agree with the row numbers used by the code that loads the variables.
 */
#include "engine/param_table.h"

#include "engine/number_parse.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

void TMyColl::ChangeValue(int index, std::string newVal) {
    TParamStr& row = rows_.at(static_cast<size_t>(index));
    // An index outside the table, negative ones included, makes at() throw before anything is
    // stored.
    row.Value = std::move(newVal);
}

// Trailing spaces are cut from a view, leaving the stored text as it is. The cut is needed because
// parseReal rejects them: the default "220    " would otherwise read as 0. A result of 0 may thus
// mean a written zero or a text that is no number.
double TMyColl::GetRealValue(int index) const {
    std::string_view v = at(index).Value;
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return parseReal(v).value_or(0.0);
}

void FillParamsStr(TMyColl& coll) {
    struct Row {
        std::string_view name, abbrev, dim, value, flag;
    };
    // Positions matter: row 0 is blank, rows 1, 7, 11, 14 and 19 are group headings, and the other
    // sixteen are those listed in kParameterRows. A row inserted or moved here shifts the later
    // ones, so a variable would load its neighbour's value.
    const Row rows[] = {
        {" "_866, " "_866, " "_866, " "_866, kBlankRowFlag},
        {"────── Параметры трансформатора─────"_tr, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Первичное напряжение ( фазное )     "_tr, "U1     "_866, "В "_tr, "220    "_866,
         kParameterRowFlag},
        {"Потери холостого хода               "_tr, "Рxx    "_tr, "Вт"_tr, "800    "_866,
         kParameterRowFlag},
        {"Индуктивное сопротивление рассеяния "_tr, "Xa     "_866, "Ом"_tr, "0.0121 "_866,
         kParameterRowFlag},
        {"Коэффициент трансформации           "_tr, "Kт     "_tr, "  "_866, "1.85   "_866,
         kParameterRowFlag},
        {"Приведённое активное сопротивление  "_tr, "Ra     "_866, "Ом"_tr, "0.0039 "_866,
         kParameterRowFlag},
        {"────── Параметры вентилей ──────────"_tr, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Пороговое напряжение                "_tr, "U0     "_866, "В "_tr, "1.0    "_866,
         kParameterRowFlag},
        {"Диффер. сопрот. во вкл. состоянии   "_tr, "Rт     "_tr, "Ом"_tr, "0.00021"_866,
         kParameterRowFlag},
        {"Минимальный угол пред. на выключение"_tr, "\x7F      "_866, "гр"_tr, "15     "_866,
         kParameterRowFlag},
        {"────── Параметры реактора ──────────"_tr, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Индуктивность                       "_tr, "Lp     "_866, "Гн"_tr, "0.0023 "_866,
         kParameterRowFlag},
        {"Активное сопротивление              "_tr, "Rp     "_866, "Ом"_tr, "0.0047 "_866,
         kParameterRowFlag},
        {"────── Параметры нагрузки ──────────"_tr, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Индуктивность якоря                 "_tr, "Lя     "_tr, "Гн"_tr, "0.00181"_866,
         kParameterRowFlag},
        {"Активное сопротивление              "_tr, "Rя     "_tr, "Ом"_tr, "0.0099 "_866,
         kParameterRowFlag},
        {"Установившийся ток в нагрузке       "_tr, "Iу     "_tr, "А "_tr, "592    "_866,
         kParameterRowFlag},
        {"Кратность перегрузки                "_tr, "Kп     "_tr, "  "_866, "2.5    "_866,
         kParameterRowFlag},
        {"────── Параметры системы управления "_tr, "───────"_866, "──"_866, "───────"_866,
         kGroupRowFlag},
        {"Напряжение смещения                 "_tr, "Uсм    "_tr, "В "_tr, "-10    "_866,
         kParameterRowFlag},
        {"Напряжение опорное максимальное     "_tr, "Uоп max"_tr, "В "_tr, "10     "_866,
         kParameterRowFlag},
    };
    // The rows are appended, so on a table already filled the new set would start at 22 while
    // lookups by row number still found the old one.
    for (const Row& r : rows)
        coll.insert({std::string(r.name), std::string(r.abbrev), std::string(r.dim),
                     std::string(r.value), std::string(r.flag)});
}

} // namespace tolv::engine
