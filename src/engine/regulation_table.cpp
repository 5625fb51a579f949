/*
 * Builds the lines and texts of the regulation run from plain numbers and the result arrays. The
 * frame writer alone changes its argument, the table store; the other functions return new strings
 * and keep no state. Rulers and rows are drawn separately and agree only through their column
 * widths.
 */
#include "engine/regulation_table.h"

#include "engine/str2.h"
#include "engine/table_store.h"
#include "engine/value_text.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine::regulation {

using namespace text::literals;

// Only negative slots are written, so the caption in slot 0 and the rows from slot 1 on stay as
// they are.
void writeRegulationTableFrame(TableStore& store) {
    storeLine(store, -4, "┌───┬─────────────────┬─────────────┬───────────┬───────────────┐"_866);
    storeLine(store, -3, "│ № │ Угол управ.,гр. │ U преобр.,В │ U двиг.,В │ Макс.угол,гр. │"_tr);
    storeLine(store, -2, "├───┼─────────────────┼─────────────┼───────────┼───────────────┤"_866);
    storeLine(store, -1, "└───┴─────────────────┴─────────────┴───────────┴───────────────┘"_866);
    storeLine(store, -5, "│   │                 │             │           │               │"_866);
}

// Amax_ bounds a to 1 ... 4 and Upr bounds j to 1 ... 50, although Alfa_ has room for 100 points.
std::string regulationRow(const ResultArrays& r, int a, int j) {
    RowText row;
    row << "│"_866;
    row.number(j, 2, 3) << " │     "_866;
    // Five blanks, 8 characters and four blanks fill the 17 columns of this cell in the rulers; a
    // width changed here must change there too.
    row.number(r.Alfa_[a][j], 8, 5) << "    │  "_866;
    row.number(r.Upr[a][j], 8, 5) << "   │ "_866;
    row.number(r.Udv[a][j], 8, 5) << "  │    "_866;
    // The largest angle belongs to the curve, so each of its rows repeats the same value.
    row.number(r.Amax_[a], 7, 4) << "    │"_866;
    return row.take();
}

std::string GetCharStr(const State& state, int a, int j) {
    return regulationRow(state.results, a, j);
}

std::string regulationCaption(double Id) {
    std::string t = fixedText(Id, 8, 5);
    while (!t.empty() && t.back() == '0') t.pop_back();
    // The point goes after the zeros because it stops their removal: 100.00000 becomes "100." and
    // then "100", not "1".
    if (!t.empty() && t.back() == '.') t.pop_back();
    return std::string("Регулировочная характеристика при Id = "_tr) + t + std::string(" А"_tr);
}

std::string headerTitleLine() {
    return std::string("РАСЧЕТ   РЕГУЛИРОВОЧНЫХ   ХАРАКТЕРИСТИК ДЛЯ ТОКОВ :"_tr);
}

// The labels differ from the parameter names: Ip is printed as Iу and Im as Iп.
std::string headerCurrentsLine(double Igr, double Ip, double Im) {
    return std::string("Iгр="_tr) + fixedText(Igr, 8, 3) + std::string(" А, Iу="_tr) +
           fixedText(Ip, 8, 3) + std::string(" А, Iп="_tr) + fixedText(Im, 8, 3) +
           std::string(" А."_tr);
}

std::string headerAllCurrentsLine(double Idz, double Igr, double Ip, double Im) {
    return "Id=" + str2(Idz, 8, 5, false) + std::string(" А, Id=Iгр="_tr) + str2(Igr, 8, 5, false) +
           std::string(" А, Id=Iу="_tr) + str2(Ip, 8, 5, false) + std::string(" А, Id=Iп="_tr) +
           str2(Im, 8, 5, false) + std::string(" А."_tr);
}

std::string headerArgumentLine(AdjustGraph sub) {
    // Any other value, 0 included, gives the angle text.
    if (sub == gsAdjustFromVoltage)
        return std::string("Графическая зависимость от напряжения управления"_tr);
    return std::string("Графическая зависимость от угла управления"_tr);
}

std::string headerComplectLine(std::uint8_t Reverse) {
    // Any code but kTwoSetConverter reads as one-set.
    const std::string_view kind =
        Reverse == kTwoSetConverter ? "для двухкомплектного"_tr : "для однокомплектного"_tr;
    return std::string(kind) + std::string(" преобразователя."_tr);
}

std::string kindAdjustSheduleQuestion() {
    return std::string("На график вывести зависимость напряжения на двигателе..."_tr);
}
std::string fromAngleButtonText() {
    return std::string("от ~у~гла управления"_tr);
}
std::string fromVoltageButtonText() {
    return std::string("от ~н~апряжения управления"_tr);
}

std::string whatComplectQuestion() {
    return std::string("На график вывести зависимость для"_tr);
}
std::string oneComplectButtonText() {
    return std::string("однокомплектного преобразователя"_tr);
}
std::string twoComplectButtonText() {
    return std::string("двухкомплектного преобразователя"_tr);
}

std::string currentDialogTitle() {
    return std::string("Смена значения"_tr);
}
std::string currentDialogDescription() {
    return std::string("Задайте ток нагрузки"_tr);
}

std::string currentStartText(double Idz, double MinVal, double MaxVal) {
    // Width 7 matches kCurrentInputLength, the limit passed on below.
    std::string t = str2(Idz, 7, 3, false);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return offeredValueText(Idz, t, kCurrentInputLength, 0, MinVal, MaxVal);
}

} // namespace tolv::engine::regulation
