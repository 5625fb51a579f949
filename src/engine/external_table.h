#pragma once
// The text table of the external and limiting characteristics: six columns
// (row number, current, converter, motor and limiting voltage, maximum angle),
// 67 characters per line, written into the table store.
#include <cstdint>
#include <string>

#include "engine/state.h"

namespace tolv::engine {

// Slots -5 ... -1 of the store: empty row, top ruler, heading, separator and
// bottom ruler.
void writeExternalTableFrame(TableStore& store);

// Row `n` of the table for point j of curve a: the fields of It_, Upr, Udv,
// Uogr and am_ formatted in widths 8, 8, 8, 9, 7 with the point in columns 5,
// 5, 5, 6, 4, and n in width 2 with the point in column 3.
std::string externalRow(const ResultArrays& r, int a, int j, int n);

// The row builder of the run: point j of curve a, numbered with the row count
// CountCharacterStrings of the store.
std::string GetCharStr(const State& state, int a, int j);

// Caption of a curve (slot 0), numbers with width 7 and 3 decimals: at a given
// voltage "... при Uз =" Uz " В ,A=" alpha " гр.", at a given angle
// "... при A=" alpha "град".
std::string externalCaption(GivenKind whatGiven, double Uz, double alphaDeg);

// The table of data with which the converter does not work: the caption
// "Неверные исходные данные !!!", two message rows and ten empty boxed rows;
// CountCharacterStrings = 12.
void writeInvalidDataTable(TableStore& store);

} // namespace tolv::engine
