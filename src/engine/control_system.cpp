/*
 * Relates control angles to control voltages for the two reference shapes and lays out the table
 * that shows them. A row starts from an angle already in Alfa_: its voltage goes to Uynp and the
 * formatted row to the table store. controlSystemTableLines wraps the rows the store holds at that
 * moment in captions and rulers, so rows must be appended, and padded if wanted, before it is
 * called.
 */
#include "engine/control_system.h"

#include <cmath>

#include "engine/str2.h"
#include "engine/table_store.h"
#include "engine/trig.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

// With Uon = 10, Ucm = 1 and alphaDeg = 60 the sawtooth gives 10 * (1 - 120/180) + 1 = 4.33 and
// the cosine 10 * 0.5 + 1 = 6. A shape other than tvPila takes the cosine.
double controlVoltage(const Parameters& params, double alphaDeg) {
    if (params.TypeBasicVoltage == tvPila)
        return params.Uon * (1 - 2 * alphaDeg / 180) + params.Ucm;
    return params.Uon * std::cos(degToRad(alphaDeg)) + params.Ucm;
}

void givenVoltageAngles(State& state) {
    const Factors& f = state.factors;
    auto& r = state.results;
    // The given values sit in slots 19 ... 23, so k stops at 5 even when HowValues is larger.
    for (int k = 1; k <= state.run.HowValues && k <= 5; ++k) {
        r.Ca_[18 + k] = (state.run.zna[18 + k] + f.U2 + f.c1 * state.params.Ip) / f.Ud;
        r.a_[18 + k] = arccosDeg(r.Ca_[18 + k]);
    }
}

std::string controlSystemCaption1() {
    return std::string("Регулировочная характеристика системы управления при"_tr);
}

std::string controlSystemCaption2(double Id, const Parameters& params) {
    return "Id=" + str2(Id, 8, 5, true) + std::string(" , Uсм"_tr) + str2(params.Ucm, 8, 5, true) +
           std::string(" В, Uопmax ="_tr) + str2(params.Uon, 8, 5, true) + std::string(" В"_tr);
}

std::string controlSystemTopRuler() {
    return std::string("┌───┬───────────────────────┬───────────────────────┐"_866);
}
std::string controlSystemHeading() {
    return std::string("│ N │ Напряжение управления │ Угол управления град. │"_tr);
}
std::string controlSystemSeparator() {
    return std::string("├───┼───────────────────────┼───────────────────────┤"_866);
}
std::string controlSystemBottomRuler() {
    return std::string("└───┴───────────────────────┴───────────────────────┘"_866);
}
std::string controlSystemEmptyRow() {
    return std::string("│   │                       │                       │"_866);
}

std::string controlSystemRow(int p, double U, double A) {
    return std::string("│"_866) + str2(p, 3, 3, false) + std::string("│      "_866) +
           str2(U, 7, 4, false) + std::string("          │       "_866) + str2(A, 7, 4, false) +
           std::string("         │"_866);
}

void writeControlSystemRow(State& state, int a, int p) {
    auto& r = state.results;
    // The voltage is stored before the row is built, because the row text reads it back from Uynp.
    r.Uynp[a][p] = controlVoltage(state.params, r.Alfa_[a][p]);
    appendRow(state.table, controlSystemRow(p, r.Uynp[a][p], r.Alfa_[a][p]));
}

void padControlSystemTable(TableStore& store) {
    // The loop ends only because appendRow raises the count; a store that already has 10 rows or
    // more is left alone.
    while (store.CountCharacterStrings < kControlSystemListRows)
        appendRow(store, controlSystemEmptyRow());
}

std::vector<std::string> controlSystemTableLines(const State& state, double Id) {
    std::vector<std::string> lines{controlSystemCaption1(), controlSystemCaption2(Id, state.params),
                                   controlSystemTopRuler(), controlSystemHeading(),
                                   controlSystemSeparator()};
    // Rows are numbered from 1, so the last index is included and slot 0 is left out.
    for (int k = 1; k <= state.table.CountCharacterStrings; ++k)
        lines.push_back(state.table.StringsCharacter[k]);
    lines.push_back(controlSystemBottomRuler());
    return lines;
}

} // namespace tolv::engine
