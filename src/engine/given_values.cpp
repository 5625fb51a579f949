/*
 * Keeps the given values of a run as numbers in zna[19 ...] and as texts in Znachs[1 ...], text k
 * belonging to zna[18 + k], and carries them between the two around the values dialog. The bounds
 * come from state.factors and, for a current, from work.Igr, so these have to be computed first.
 * VerifyValues changes nothing, while acceptGivenValues tests no range and passes over a text it
 * can't parse, so the check has to come before it. The other functions word the titles, labels,
 * header line and fault messages.
 */
#include "engine/given_values.h"

#include <cmath>
#include <utility>

#include "engine/number_parse.h"
#include "engine/str2.h"
#include "engine/value_text.h"
#include "text/catalogue.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

// Halves a default until it lies within the bound. A bound of 0 or less can
// never be met by halving (the value only tends to 0), so the value becomes 0.
double withinBound(double value, double bound) {
    // Written as a negation so that a bound that is not a number also returns the default
    // unchanged.
    if (!(std::fabs(value) > bound)) return value;
    if (bound <= 0) return 0;
    while (std::fabs(value) > bound) value = value / 2;
    return value;
}

// Limits the count to 1 ... kMaxGivenValues without changing HowValues, so that 18 + k stays
// within 19 ... 23 and k within the five texts.
int howValuesOf(const RunSettings& run) {
    int n = run.HowValues;
    return n < 1 ? 1 : (n > kMaxGivenValues ? kMaxGivenValues : n);
}

} // namespace

void loadDefaultGivenValues(State& state, GivenKind kind) {
    auto& zna = state.run.zna;
    double bound;
    if (kind == kGivenAngles) {
        zna[19] = 30, zna[20] = 2, zna[21] = 12, zna[22] = 8, zna[23] = 23;
        bound = state.factors.am;
    } else {
        zna[19] = 30, zna[20] = -30, zna[21] = 15, zna[22] = -15, zna[23] = 0;
        bound = state.factors.Umax;
    }
    // With Umax = 20 the voltages 30 and -30 become 15 and -15, while 15 and -15 stay, so the
    // defaults can contain duplicates.
    for (int k = 19; k <= 22; ++k) zna[k] = withinBound(zna[k], bound);
}

bool chooseGivenKind(State& state, GivenKind kind) {
    const GivenKind before = state.run.WhatGiven;
    state.run.WhatGiven = kind;
    // For the same kind the values of the previous run stay, even if Umax or am has changed since;
    // VerifyValues then measures them against the new bounds.
    if (kind == before) return false;
    loadDefaultGivenValues(state, kind);
    return true;
}

ValueRange givenValueRange(const State& state, GivenKind kind) {
    const Factors& f = state.factors;
    switch (kind) {
    case kGivenAngles:
        return {-f.am, f.am};
    case kGivenCurrent:
        return {state.work.Igr, f.Im};
    default:
        // A negative Umax turns the range round: -5 gives 5 ... -5. That is left as it is, because
        // admitsNothing recognises an empty range by Min not being at most Max.
        return {-f.Umax, f.Umax};
    }
}

namespace {

// The values dialog's lines hold 8 characters.
constexpr std::size_t kValueLineLength = 8;

// The text of a value within the range of the kind of values the run takes.
std::string valueTextWithin(const State& state, double value, const std::string& usual) {
    const ValueRange range = givenValueRange(state, state.run.WhatGiven);
    const bool byMagnitude = state.run.WhatGiven != kGivenCurrent;
    const double lo = byMagnitude ? -range.MaxVal : range.MinVal;
    return offeredValueText(value, usual, kValueLineLength, 6, lo, range.MaxVal);
}

} // namespace

void offerGivenValues(State& state) {
    RunSettings& run = state.run;
    for (int k = 1; k <= howValuesOf(run); ++k)
        run.Znachs[k] = valueTextWithin(state, run.zna[18 + k], fixedText(run.zna[18 + k], 6, 2));
}

std::optional<GivenValueFault> VerifyValues(const State& state, const GivenTexts& texts) {
    const GivenKind kind = state.run.WhatGiven;
    const ValueRange range = givenValueRange(state, kind);
    for (int k = 1; k <= howValuesOf(state.run); ++k) {
        // Voltages and angles are checked by magnitude, a current against both ends.
        const RangeCheck check = kind == kGivenCurrent
                                     ? checkReal(texts[k], range.MinVal, range.MaxVal)
                                     : checkReal(texts[k], -range.MaxVal, range.MaxVal);
        // Tested before the bounds, so an unreadable text is reported as such even when the range
        // admits no value.
        if (check == RangeCheck::NotANumber)
            return GivenValueFault{GivenValueFault::Kind::InvalidCharacter, k};
        const bool outside = check == RangeCheck::OutOfRange;
        // A bound that is not a number admits nothing.
        if (outside || std::isnan(range.MinVal) || std::isnan(range.MaxVal))
            return GivenValueFault{GivenValueFault::Kind::OutOfRange, k, range.MinVal, range.MaxVal,
                                   kind};
    }
    return std::nullopt;
}

namespace {

// The bound that empties the range: Umax or am below 0 (or not a number), or
// Igr above Im.
std::string emptyRangeReason(const GivenValueFault& fault) {
    // This has to come before the next case, whose message claims that Igr is greater than Im;
    // that holds only when both are numbers.
    if (fault.WhatGiven == kGivenCurrent && (std::isnan(fault.Min) || std::isnan(fault.Max)))
        return std::string("Igr или Im не число !"_tr);
    if (fault.WhatGiven == kGivenCurrent)
        return "Igr = " + formatBound(fault.Min) + " > Im = " + formatBound(fault.Max) + " !";
    // For these kinds Min is -Max, so Max alone tells the reason: once it is known to be a number,
    // an empty range means that it is below 0.
    const std::string name = fault.WhatGiven == kGivenAngles ? "am" : "Umax";
    if (std::isnan(fault.Max)) return name + std::string(" не число !"_tr);
    return name + " = " + formatBound(fault.Max) + " < 0 !";
}

} // namespace

std::vector<std::string> faultLines(const GivenValueFault& fault) {
    const std::string line = std::to_string(fault.line);
    if (fault.kind == GivenValueFault::Kind::InvalidCharacter)
        return {std::string("Недопустимый символ в строке "_tr) + line};
    const std::string first = std::string("Недопустимое значение в строке "_tr) + line;
    // "Between 344.77 and -344.77" would name a range that does not exist: the
    // message says instead that these data admit no value, and why.
    if (fault.admitsNothing())
        return {first, std::string("При этих данных допустимых значений нет:"_tr),
                emptyRangeReason(fault)};
    return {first, std::string("Значение должно быть"_tr),
            std::string("между "_tr) + formatBound(fault.Min) + std::string(" и "_tr) +
                formatBound(fault.Max) + " !"};
}

std::string valueErrorTitle() {
    return std::string("Ошибка"_tr);
}

void sortGivenValues(RunSettings& run) {
    const int last = 18 + howValuesOf(run);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Only a strictly greater right neighbour is swapped, so equal values end the passes
        // instead of changing places forever. The defaults 30, -30, 15, -15, 0 become 30, 15, -15,
        // 0, -30 after the first pass and 30, 15, 0, -15, -30 after the second; the third swaps
        // nothing and ends the loop.
        for (int k = 19; k < last; ++k)
            if (run.zna[k + 1] > run.zna[k]) {
                std::swap(run.zna[k], run.zna[k + 1]);
                swapped = true;
            }
    }
}

std::string normalisedValueText(double value) {
    // The three decimals guarantee a point, where the removal of zeros stops. Thus 0.000 keeps the
    // zero before its point, and 2.500 becomes 2.5.
    std::string s = fixedText(value, 6, 3);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void acceptGivenValues(State& state, const GivenTexts& texts) {
    RunSettings& run = state.run;
    for (int k = 1; k <= howValuesOf(run); ++k)
        if (auto v = parseReal(texts[k])) run.zna[18 + k] = *v;
    // The texts are written after the sort because takeGivenValues reads zna back from them;
    // written earlier, they would restore the typed order. Typed as 5 and 20, the lines come back
    // as 20 and 5.
    sortGivenValues(run);
    for (int k = 1; k <= howValuesOf(run); ++k)
        run.Znachs[k] =
            valueTextWithin(state, run.zna[18 + k], normalisedValueText(run.zna[18 + k]));
}

// Doesn't sort: the descending order comes from Znachs as acceptGivenValues left it.
void takeGivenValues(RunSettings& run) {
    for (int k = 1; k <= howValuesOf(run); ++k)
        if (auto v = parseReal(run.Znachs[k])) run.zna[18 + k] = *v;
}

std::string givenValuesLine(const RunSettings& run) {
    std::string line;
    for (int k = 1; k <= howValuesOf(run); ++k) line += ", " + run.Znachs[k];
    // Cuts the first comma and keeps the blank after it. The count is at least 1, so the line is
    // never empty here; substr(1) would throw on an empty string.
    return line.substr(1) + ".";
}

std::string changeValuesTitle(GivenKind kind, int howValues) {
    if (kind == kGivenCurrent) return std::string("Введите значение тока"_tr);
    const bool voltages = kind != kGivenAngles;
    if (howValues > 1)
        return std::string(voltages ? "Введите значения напряжений"_tr
                                    : "Введите значения углов"_tr);
    return std::string(voltages ? "Введите значение напряжения"_tr : "Введите значение угла"_tr);
}

std::string changeValuesLabel(int k, int howValues) {
    if (howValues <= 1) return std::string("Значение : "_tr);
    const std::string_view kOrdinals[] = {"~1~-ое"_tr, "~2~-ое"_tr, "~3~-е "_tr, "~4~-ое"_tr,
                                          "~5~-ое"_tr};
    // A k outside 1 ... 5 takes the nearest label, so the index stays inside the array: 0 gives
    // the first and 9 the fifth.
    const int index = k < 1 ? 0 : (k > 5 ? 4 : k - 1);
    return std::string(kOrdinals[index]) + std::string(" значение :"_tr);
}

} // namespace tolv::engine
