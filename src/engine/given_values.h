#pragma once
// The given values of the external and energy runs: load voltages, control
// angles or (energy at a fixed current) a load current, kept in zna[19 ...] with
// their texts in Znachs[1 ...] between runs.
//
// A run drives them in this order (the values dialog sits between 3 and 4):
//   1. chooseGivenKind(state, kind)      -- the kind the user picked; loads the
//                                           defaults when the kind changed
//   2. (HowValues is asked for)
//   3. offerGivenValues(state)           -- the texts the values dialog starts with
//   4. VerifyValues(state, texts)        -- on OK; a fault keeps the dialog open
//   5. acceptGivenValues(state, texts)   -- when the check passed: zna, sorted,
//                                           and the normalised texts in Znachs
//   6. takeGivenValues(state.run)        -- zna again from Znachs, after the dialog
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/parameter_set.h"
#include "engine/state.h"

namespace tolv::engine {

// Most values a run takes (zna[19 ... 23]).
inline constexpr int kMaxGivenValues = 5;

using GivenTexts = PArray<std::string, 1, 5>;

// Loads the defaults of a kind into zna[19 ... 23]: voltages 30, -30, 15, -15, 0;
// angles 30, 2, 12, 8, 23. The first four are halved while they exceed the bound
// of the kind (Umax, am); a bound of 0 or less gives them 0 instead, since
// halving would never bring them within it. zna[23] is never halved.
void loadDefaultGivenValues(State& state, GivenKind kind);

// Sets WhatGiven to the kind the user chose and loads its defaults when it
// differs from the kind of the previous run. Returns true when it loaded them.
bool chooseGivenKind(State& state, GivenKind kind);

// The accepted range of a given value: -Umax ... Umax for voltages, -am ... am
// for angles, Igr ... Im for a current (Igr of the run's own boundary current,
// which the energy run computes before it asks).
ValueRange givenValueRange(const State& state, GivenKind kind);

// The texts the values dialog starts with: Znachs[k] = zna[18 + k] with width 6
// and 2 decimals (" 30.00"), k = 1 ... HowValues; where that text would give
// another value (3.48 for 3.476), the text of 8 characters at most that gives
// the value itself (offeredValueText), never one outside the kind's range.
void offerGivenValues(State& state);

// Why a given value was refused; `line` counts from 1.
struct GivenValueFault {
    enum class Kind { InvalidCharacter, OutOfRange };
    Kind kind;
    int line;
    double Min = 0, Max = 0;               // the range, for OutOfRange
    GivenKind WhatGiven = GivenKind::none; // what the values are: voltages, angles or a current
    // A range that admits no value at all: a negative bound Umax or am, Igr
    // above Im, or a bound that is not a number.
    bool admitsNothing() const { return !(Min <= Max); }
};

// The check of the values dialog: texts 1 ... HowValues in order, stopping at
// the first that is not a number or lies outside the range of WhatGiven. The
// bounds themselves pass.
std::optional<GivenValueFault> VerifyValues(const State& state, const GivenTexts& texts);

// The message of a fault, code page 866: InvalidCharacter gives one line
// ("Недопустимый символ в строке k"); OutOfRange the three centred lines of the
// value error dialog ("Недопустимое значение в строке k", "Значение должно
// быть", "между Min и Max !").
std::vector<std::string> faultLines(const GivenValueFault& fault);

// Title of the value error dialog ("Ошибка").
std::string valueErrorTitle();

// What OK does once VerifyValues has passed: zna[18 + k] from the texts, zna
// sorted into descending order, then Znachs[k] = normalisedValueText(zna[18 + k]),
// or, where that would give another value, a text that gives the value itself.
void acceptGivenValues(State& state, const GivenTexts& texts);

// zna[19 ... 18 + HowValues] into descending order by passes over adjacent pairs.
void sortGivenValues(RunSettings& run);

// A value as the values dialog writes it back: width 6 with 3 decimals, then
// trailing zeros and a trailing point removed (" 2.5", "-15", " 30"). The text is
// never cut, so it always reads back as the value it shows.
std::string normalisedValueText(double value);

// zna[18 + k] = the number in Znachs[k], k = 1 ... HowValues (a text that is not
// a number leaves its value).
void takeGivenValues(RunSettings& run);

// Header line 4 of a run: the texts Znachs[1 ... HowValues] joined by ", ",
// with a leading blank and a closing point (" 30, -30, 15.").
std::string givenValuesLine(const RunSettings& run);

// Title of the values dialog for a kind and a count ("Введите значения
// напряжений", "Введите значение угла", ...).
std::string changeValuesTitle(GivenKind kind, int howValues);

// Label of input line k (1 ... 5) of the values dialog.
std::string changeValuesLabel(int k, int howValues);

} // namespace tolv::engine
