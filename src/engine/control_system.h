#pragma once
// The control system: it fires the valves where the control voltage meets a
// cosine-shaped or sawtooth-shaped reference voltage shifted by the bias
// voltage. Here live the relation between control angle and control voltage,
// the angles that give required load voltages, and the texts of the
// control-system table that the regulation run shows after each curve.
#include <string>
#include <vector>

#include "engine/state.h"

namespace tolv::engine {

// Control voltage that gives the control angle alphaDeg (degrees):
// cosine reference Uon*cos(alpha) + Ucm, sawtooth Uon*(1 - 2*alpha/180) + Ucm.
double controlVoltage(const Parameters& params, double alphaDeg);

// The angles at which the continuous-current motor voltage equals the given
// load voltages at the steady current Ip: for k = 1 ... HowValues
// Ca_[18 + k] = (zna[18 + k] + U2 + c1*Ip)/Ud and a_[18 + k] = its arccos in
// degrees (0 for every cosine >= 1, 180 for every cosine <= -1).
void givenVoltageAngles(State& state);

// --- The control-system table, one per regulation curve ---

// Centred line 1 of the table.
std::string controlSystemCaption1();
// Centred line 2: "Id=" I " , Uсм" Ucm " В, Uопmax =" Uon " В", each number in
// width 8 with the point in column 5 and its blanks removed.
std::string controlSystemCaption2(double Id, const Parameters& params);

// Rulers and heading (centred lines 3, 4, 5 and 16) and the empty row that
// fills the list.
std::string controlSystemTopRuler();
std::string controlSystemHeading();
std::string controlSystemSeparator();
std::string controlSystemBottomRuler();
std::string controlSystemEmptyRow();

// Row of point p: "│" N "│      " U "          │       " A "         │" with N
// = p (width 3, point column 3), U the control voltage and A the angle (width 7,
// point column 4), 53 characters.
std::string controlSystemRow(int p, double U, double A);

// The regulation run's step for point p of curve a: Uynp[a][p] = the control
// voltage of Alfa_[a][p]; then the row is appended to the table store.
void writeControlSystemRow(State& state, int a, int p);

// Least number of rows the table's list shows.
inline constexpr int kControlSystemListRows = 10;

// What the table's dialog does before it builds its list: empty rows are
// appended while CountCharacterStrings is below 10.
void padControlSystemTable(TableStore& store);

// The table as it is shown, for a curve at the current Id: the two caption
// lines, top ruler, heading, separator, rows 1 ... CountCharacterStrings, and
// the bottom ruler.
std::vector<std::string> controlSystemTableLines(const State& state, double Id);

} // namespace tolv::engine
