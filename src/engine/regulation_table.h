#pragma once
// The texts of the regulation run: the table rulers and headings, the caption
// of a curve, the row builder, the header window lines, the two questions
// that close the run and the texts of the load-current dialog. Every text is
// code page 866.
#include <cstdint>
#include <string>

#include "engine/state.h"

namespace tolv::engine::regulation {

// --- The table (65 characters per line) ---

// Slots -5 ... -1 of the store: empty row, top ruler, heading, separator and
// bottom ruler.
void writeRegulationTableFrame(TableStore& store);

// Row of point j of curve a: N = j (width 2, point column 3), Alfa_[a][j],
// Upr[a][j], Udv[a][j] (width 8, point column 5) and Amax_[a] (width 7, point
// column 4).
std::string regulationRow(const ResultArrays& r, int a, int j);

// The row builder of the run: point j of curve a.
std::string GetCharStr(const State& state, int a, int j);

// Caption of a curve (slot 0): "Регулировочная характеристика при Id = " T " А",
// T the current with 5 decimals in 8 characters, trailing zeros and then a
// trailing point removed, leading blanks kept (" 9.8492", "592").
std::string regulationCaption(double Id);

// --- The header window (ServeHeader) ---

enum : int {
    shDelete = 0,
    shStart = 1,
    shAddIdz = 2,
    shWithArgument = 3,
    shAddComplect = 4,
    shShow = 254,
    shHide = 255,
};

// shStart: line 1 (the title) and line 2 with the three fixed currents, each
// with 3 decimals right-aligned in 8 characters.
std::string headerTitleLine();
std::string headerCurrentsLine(double Igr, double Ip, double Im);
// shAddIdz: line 2 with all four currents, each str2 width 8, point column 5.
std::string headerAllCurrentsLine(double Idz, double Igr, double Ip, double Im);
// shWithArgument: line 3, for GraphSelect.sub 1 (angle) or 2 (control voltage).
std::string headerArgumentLine(AdjustGraph sub);
// shAddComplect: line 4, for Reverse 0 (one-set) or 1 (two-set).
std::string headerComplectLine(std::uint8_t Reverse);

// --- The two questions after the tables ---

// TKindAdjustShedule: centred line 2 and its two buttons (length 26).
std::string kindAdjustSheduleQuestion();
std::string fromAngleButtonText();
std::string fromVoltageButtonText();

// TWhatComplect: centred line 2 and its two buttons.
std::string whatComplectQuestion();
std::string oneComplectButtonText();
std::string twoComplectButtonText();

// --- The load-current dialog (TChangeValue) ---

inline constexpr int kCurrentInputLength = 7;
std::string currentDialogTitle();
std::string currentDialogDescription();
// The text the dialog starts with: str2(Idz, 7, 3) without its trailing blanks,
// or, where that gives another value, a text of 7 characters at most that gives
// Idz itself (offeredValueText), never one outside MinVal ... MaxVal.
std::string currentStartText(double Idz, double MinVal, double MaxVal);

} // namespace tolv::engine::regulation
