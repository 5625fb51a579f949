#pragma once
// The texts of the energy run: the mode list, the header window lines, the
// table rulers and headings of the three modes, the row layouts, the captions
// and the invalid-data message. Every text is code page 866.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/state.h"

namespace tolv::engine {

// The modes of the energy run, as the mode list numbers its lines (rc.Foc).
enum class EnergyMode : std::uint8_t {
    kpdFromCurrent = 0, // efficiency against current for 1 ... 5 given values
    allFromCurrent = 1, // efficiency, cos F, Nu, X and G against current, one value
    allFromVoltage = 2, // the same against the control angle at one given current
};

// --- The mode list (TKindCalcPower) ---

std::string energyModeDialogTitle();
// The three lines of the list, in the order of EnergyMode.
std::array<std::string, 3> energyModeTexts();

// Prompts of the two count dialogs.
std::string energyValueCountPrompt();
std::string energyPointCountPrompt();

// The start text of a count dialog: str2(count, 2, 3) without its leading
// blank ("3", "25").
std::string energyCountStartText(int count);

// --- The header window (ServeHeader) ---

// The header commands; the run passes Foc + 2, Foc*10 + 11 and Foc*10 + 12 as
// numbers, so any other number is possible and does nothing.
enum : int {
    shDelete = 0,
    shStart = 1,
    shKPDStart = 2,
    shCharFromIStart = 3,
    shKPDNo2 = 10,
    shKPDNo3 = 11,
    shKPDNo4 = 12,
    shCharFromINo2 = 21,
    shCharFromINo3 = 22,
    shCharFromUNo2 = 30,
    shCharFromUNo3 = 31,
    shCharFromUNo4 = 32,
    shShow = 254,
    shHide = 255,
};

// What a header command does to the window. `create` makes the window at the
// screen bounds of energyHeaderBounds with the given lines; `change` first grows
// the window by one row when `grow` is set, then puts each line as a new
// centred text on its row (1 ... 4), in front of what the row showed before.
struct HeaderLine {
    int row;
    std::string text;
};
struct HeaderCommand {
    enum class Action { none, create, change, show, hide, destroy };
    Action action = Action::none;
    bool grow = false;
    std::vector<HeaderLine> lines;
};

// Screen bounds (x1, y1, x2, y2) of the header window when it is created.
inline constexpr int energyHeaderBounds[4] = {8, 1, 72, 4};

// The effect of ServeHeader(number) with the run settings of that moment
// (WhatGiven, HowValues, Znachs).
HeaderCommand energyHeaderCommand(int number, const RunSettings& run);

// --- Tables ---

// Writes the rulers, the heading and the empty row of a mode into slots -5 ... -1.
void writeEnergyTableFrame(TableStore& store, EnergyMode mode);

// Rows of point j of curve a; N is CountCharacterStrings.
std::string GetCharStrSel0(const State& state, int a, int j);
std::string GetCharStrSel1(const State& state, int a, int j);
std::string GetCharStrSel2(const State& state, int a, int j);

// Captions (slot 0). alpha is the curve's control angle, Uz its given voltage.
std::string kpdCaptionAtVoltage(double Uz, double alpha);
std::string kpdCaptionAtAngle(double alpha);
std::string allFromCurrentCaptionAtVoltage(double Uz, double alpha);
std::string allFromCurrentCaptionAtAngle(double alpha);
std::string allFromVoltageCaption(double Idz);

// The invalid-data table: slots 0 ... 12 and CountCharacterStrings = 12; the
// rulers of the mode stay.
inline constexpr int kEnergyInvalidRows = 12;
void writeEnergyInvalidData(TableStore& store);

} // namespace tolv::engine
