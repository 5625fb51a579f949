/*
 * Builds the text of the curve table and puts its fixed parts into numbered slots of the table
 * store: the frame below 0, and for unusable data a caption in 0 with rows from 1. The rows and
 * captions of curves are only returned as strings, so the caller stores them. GetCharStr takes its
 * row number from the store's counter, which therefore has to be set before the row is built.
 */
#include "engine/external_table.h"

#include "engine/str2.h"
#include "engine/table_store.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

void writeExternalTableFrame(TableStore& store) {
    storeLine(store, -5, "│   │        │            │           │           │               │"_866);
    storeLine(store, -4, "┌───┬────────┬────────────┬───────────┬───────────┬───────────────┐"_866);
    storeLine(store, -3, "│ № │  Ток,A │ U преобр.,В│ U двиг.,В │ U огран.,В│Макс.угол,град.│"_tr);
    storeLine(store, -2, "├───┼────────┼────────────┼───────────┼───────────┼───────────────┤"_866);
    storeLine(store, -1, "└───┴────────┴────────────┴───────────┴───────────┴───────────────┘"_866);
}

std::string externalRow(const ResultArrays& r, int a, int j, int n) {
    RowText row;
    row << "│"_866;
    row.number(n, 2, 3) << " │"_866;
    row.number(r.It_[a][j], 8, 5) << "│ "_866;
    row.number(r.Upr[a][j], 8, 5) << "   │ "_866;
    row.number(r.Udv[a][j], 8, 5) << "  │"_866;
    // Uogr has no curve index, unlike the other columns, so the row of curve a must be built
    // before the next curve overwrites it.
    row.number(r.Uogr[j], 9, 6) << "  │    "_866;
    row.number(r.am_[a][j], 7, 4) << "    │"_866;
    return row.take();
}

std::string GetCharStr(const State& state, int a, int j) {
    return externalRow(state.results, a, j, state.table.CountCharacterStrings);
}

std::string externalCaption(GivenKind whatGiven, double Uz, double alphaDeg) {
    // Every kind but given voltages gets the angle caption, and Uz is then unused.
    if (whatGiven == kGivenVoltages)
        return std::string("Внешние и ограничительная характеристики при Uз ="_tr) +
               fixedText(Uz, 7, 3) + std::string(" В ,A="_tr) + fixedText(alphaDeg, 7, 3) +
               std::string(" гр."_tr);
    return std::string("Внешние и ограничительная характеристики при A="_tr) +
           fixedText(alphaDeg, 7, 3) + std::string("град"_tr);
}

void writeInvalidDataTable(TableStore& store) {
    storeLine(store, 0, "Неверные исходные данные !!!"_tr);
    storeLine(store, 1, "│         В данном режиме преобразователь не работает             │"_tr);
    storeLine(store, 2, "│                       Измените данные                           │"_tr);
    for (int k = 3; k <= 12; ++k)
        storeLine(store, k,
                  "│                                                                 │"_866);
    // The count is the number of the last slot written, so it leaves out the caption in slot 0.
    store.CountCharacterStrings = 12;
}

} // namespace tolv::engine
