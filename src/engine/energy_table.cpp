/*
 * Turns run settings and computed results into the texts that the energy run shows; no physical
 * quantity is computed here. Header commands are returned as values for the window to carry out,
 * and rows and captions are returned as strings, while the frame and the invalid-data writers put
 * lines straight into the table store. In the store the frame takes the negative slots, the
 * caption slot 0 and the rows the slots from 1. A row builder reads the result arrays at [a][j]
 * and the row count from the state, so both must be set before it is called.
 */
#include "engine/energy_table.h"

#include "engine/given_values.h"
#include "engine/str2.h"
#include "engine/table_store.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

// Copies the view into an owned string, so that pieces can be joined with + and returned without
// pointing at the source text.
std::string s(std::string_view cp866) {
    return std::string(cp866);
}

// A caption number: fixed point, 3 decimals, right-aligned in 7 characters.
std::string F7(double x) {
    return fixedText(x, 7, 3);
}

// Any kind other than kGivenVoltages is worded as a given angle.
std::string givenKindLine(const RunSettings& run) {
    return run.WhatGiven == kGivenVoltages ? s("ПРИ ЗАДАННОМ НАПРЯЖЕНИИ НА НАГРУЗКЕ"_tr)
                                           : s("ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ"_tr);
}

HeaderCommand change(bool grow, std::vector<HeaderLine> lines) {
    return {HeaderCommand::Action::change, grow, std::move(lines)};
}

// The columns that modes 1 and 2 share after the second one.
std::string allFactorsRow(const State& state, double second, int a, int j) {
    const ResultArrays& r = state.results;
    RowText row;
    row << "│"_866;
    // The number printed is the store's count at the moment of the call, not j. The count must be
    // raised before the row is built, or two rows would carry the same number.
    row.number(state.table.CountCharacterStrings, 2, 3) << " │"_866;
    row.number(second, 8, 5) << "│ "_866;
    row.number(r.Udv[a][j], 8, 5) << "   │"_866;
    row.number(r.KPD[a][j], 5, 2) << "│ "_866;
    row.number(r.CosFi[a][j], 5, 2) << " │ "_866;
    row.number(r.Vu[a][j], 5, 2) << " │ "_866;
    row.number(r.Xi[a][j], 5, 2) << " │ "_866;
    row.number(r.Gam[a][j], 5, 2) << " │"_866;
    return row.take();
}

} // namespace

std::string energyModeDialogTitle() {
    return s("Вид"_tr);
}

std::array<std::string, 3> energyModeTexts() {
    return {s("Расчет КПД = f(I) для ряда значений A или Uзад"_tr),
            s("Расчет КПД, cos F, Nu, X а также G = f(I) при заданном Aупр."_tr),
            s("Расчет КПД, cos F, Nu, X а также G = f(U) при заданном Iнагр."_tr)};
}

std::string energyValueCountPrompt() {
    return s("Сколько значений взять ?"_tr);
}

std::string energyPointCountPrompt() {
    return s("Сколько точек расчитывать ?"_tr);
}

std::string energyCountStartText(int count) {
    std::string text = str2(count, 2, 3, false);
    // A one-digit count comes as a blank and a digit: " 3" becomes "3", while "25" passes
    // unchanged. Exactly one character is kept after the blank, so this holds only for texts of
    // two characters.
    if (!text.empty() && text[0] == ' ') text = text.substr(1, 1);
    return text;
}

HeaderCommand energyHeaderCommand(int number, const RunSettings& run) {
    using Action = HeaderCommand::Action;
    switch (number) {
    case shStart:
        return {Action::create, false, {{1, s("РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК"_tr)}}};
    case shKPDStart:
        return change(false, {{1, s("РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК  КПД=f(I)"_tr)}});
    case shCharFromIStart:
        return change(false,
                      {{1, s("РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК  КПД, cos F, Nu, X = f(I)"_tr)}});
    case shKPDNo2:
    case shCharFromINo2:
        return change(true, {{2, givenKindLine(run)}});
    case shKPDNo3:
        // Two word forms are enough for the counts 1 ... 5: only 1 takes the singular.
        return change(true,
                      {{3, s("ДЛЯ "_tr) + std::to_string(run.HowValues) +
                               (run.HowValues == 1 ? s(" ЗНАЧЕНИЯ :"_tr) : s(" ЗНАЧЕНИЙ :"_tr))}});
    case shKPDNo4:
        return change(true, {{4, givenValuesLine(run)}});
    case shCharFromINo3:
        // Puts the heading with the value itself on row 2, over the one from shCharFromINo2, so
        // the window does not grow. Only Znachs[1] is read because this mode has a single value.
        return change(false, {{2, run.WhatGiven == kGivenVoltages
                                      ? s("ПРИ ЗАДАННОМ НАПРЯЖЕНИИ НА НАГРУЗКЕ  Un = "_tr) +
                                            run.Znachs[1] + s(" В"_tr)
                                      : s("ПРИ ЗАДАННОМ УГЛЕ УПРАВЛЕНИЯ  A = "_tr) + run.Znachs[1] +
                                            s(" гр."_tr)}});
    case shCharFromUNo2:
        // Row 1 is rewritten together with row 2 because this mode has no start command of its own
        // that changes the title.
        return change(true,
                      {{1, s("РАСЧЕТ ЭНЕРГЕТИЧЕСКИХ ХАРАКТЕРИСТИК  G, cos F, Nu, X = f(U)"_tr)},
                       {2, s("ПРИ ЗАДАННОМ ТОКЕ НАГРУЗКИ"_tr)}});
    case shShow:
        return {Action::show, false, {}};
    case shHide:
        return {Action::hide, false, {}};
    case shDelete:
        return {Action::destroy, false, {}};
    // Mode 2 lands here by design of the numbering: Foc + 2, Foc*10 + 11 and Foc*10 + 12 give 4,
    // 31 and 32, and none of them has a case. The empty command has the action none.
    default:
        return {};
    }
}

// The column widths here must match those of the row builders; a change to one needs the same
// change in the other. Mode 0 has five columns and returns early, modes 1 and 2 share a frame of
// eight.
void writeEnergyTableFrame(TableStore& store, EnergyMode mode) {
    if (mode == EnergyMode::kpdFromCurrent) {
        storeLine(store, -4, "┌───┬──────────┬─────────────┬───────────┬───────┐"_866);
        storeLine(store, -3, "│ № │   Ток,A  │ U преобр.,В │ U двиг.,В │  КПД  │"_tr);
        storeLine(store, -2, "├───┼──────────┼─────────────┼───────────┼───────┤"_866);
        storeLine(store, -1, "└───┴──────────┴─────────────┴───────────┴───────┘"_866);
        storeLine(store, -5, "│   │          │             │           │       │"_866);
        return;
    }
    storeLine(store, -4, "┌───┬────────┬────────────┬─────┬───────┬───────┬───────┬───────┐"_866);
    storeLine(store, -3,
              mode == EnergyMode::allFromCurrent
                  ? "│ N │  Ток,A │Напр.двиг.,В│ КПД │ cos F │  Nu   │   X   │ G, гр.│"_tr
                  : "│ N │ Угол,гр│Напр.двиг.,В│ КПД │ cos F │  Nu   │   X   │ G, гр │"_tr);
    storeLine(store, -2, "├───┼────────┼────────────┼─────┼───────┼───────┼───────┼───────┤"_866);
    storeLine(store, -1, "└───┴────────┴────────────┴─────┴───────┴───────┴───────┴───────┘"_866);
    storeLine(store, -5, "│   │        │            │     │       │       │       │       │"_866);
}

std::string GetCharStrSel0(const State& state, int a, int j) {
    const ResultArrays& r = state.results;
    RowText row;
    row << "│"_866;
    row.number(state.table.CountCharacterStrings, 2, 3) << " │ "_866;
    row.number(r.It_[a][j], 8, 5) << " │  "_866;
    row.number(r.Upr[a][j], 8, 5) << "   │ "_866;
    row.number(r.Udv[a][j], 8, 5) << "  │ "_866;
    row.number(r.KPD[a][j], 5, 2) << " │"_866;
    return row.take();
}

std::string GetCharStrSel1(const State& state, int a, int j) {
    return allFactorsRow(state, state.results.It_[a][j], a, j);
}

// Differs from the mode 1 row only in the second column, which holds the control angle, since the
// current is the same for all points.
std::string GetCharStrSel2(const State& state, int a, int j) {
    return allFactorsRow(state, state.results.Alfa_[a][j], a, j);
}

std::string kpdCaptionAtVoltage(double Uz, double alpha) {
    return s("КПД при U зад = "_tr) + F7(Uz) + s(" В , A ="_tr) + F7(alpha) + s("гр."_tr);
}

std::string kpdCaptionAtAngle(double alpha) {
    return s("КПД при A ="_tr) + F7(alpha) + s("гр."_tr);
}

std::string allFromCurrentCaptionAtVoltage(double Uz, double alpha) {
    return s("КПД, cos F, Nu, X, G = f(I) при Uз ="_tr) + F7(Uz) + s(" В , A ="_tr) + F7(alpha) +
           s(" гр."_tr);
}

std::string allFromCurrentCaptionAtAngle(double alpha) {
    return s("КПД, cos F, Nu, X, G = f(I) при A ="_tr) + F7(alpha) + s(" град"_tr);
}

std::string allFromVoltageCaption(double Idz) {
    return s("КПД , cos F , Nu , X , G = f (U) при Iэ = "_tr) + str2(Idz, 7, 3, false) + s("А"_tr);
}

// Replaces the caption and the first twelve rows, including rows already computed for a curve that
// then failed.
void writeEnergyInvalidData(TableStore& store) {
    storeLine(store, 0, "Неверные исходные данные !!!"_tr);
    storeLine(store, 1, "│         В данном режиме преобразователь не работает             │"_tr);
    storeLine(store, 2, "│                       Измените данные                           │"_tr);
    for (int slot = 3; slot <= kEnergyInvalidRows; ++slot)
        storeLine(store, slot,
                  "│                                                                 │"_866);
    // Set outright rather than added to, so the message counts as twelve rows whatever was counted
    // before.
    store.CountCharacterStrings = kEnergyInvalidRows;
}

} // namespace tolv::engine
