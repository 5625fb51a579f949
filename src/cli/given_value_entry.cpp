/*
 * Takes given voltages or angles from option texts into the run settings and later describes each
 * one for the output. enterGivenValueOption collects the typed texts, or the offered ones when
 * none are typed, and enterGivenTexts checks and accepts them. startGivenValueRun then copies the
 * accepted numbers out and, for voltages, has their angles worked out. givenOfCurve reads those
 * angles, so it belongs after these steps.
 */
#include "cli/given_value_entry.h"

#include <algorithm>
#include <charconv>

#include "cli/command.h"
#include "cli/range_text.h"
#include "engine/angle_table.h"
#include "engine/control_system.h"
#include "engine/number_parse.h"
#include "text/cp866.h"

namespace tolv::cli {

using namespace engine;

CommandResult<> enterGivenTexts(State& state, const GivenTexts& texts, const std::string& option) {
    // The fault's line is the 1-based index of the first text to blame, which is converted back to
    // UTF-8 for the message.
    if (auto fault = VerifyValues(state, texts)) {
        std::string message = option + ": value " + std::to_string(fault->line) + " \"" +
                              text::cp866ToUtf8(texts[fault->line]) + "\": ";
        if (fault->kind == GivenValueFault::Kind::InvalidCharacter)
            message += "not a number";
        else
            message += givenRangeText(*fault);
        return CommandError{kExitUsage, message};
    }
    acceptGivenValues(state, texts);
    // The dialog writes a value back in its 8 characters; a longer value typed
    // here keeps its own shortest text, so that it is computed as given.
    RunSettings& run = state.run;
    // Where the text no longer parses to the accepted number, it is replaced by the shortest text
    // that does: 123.456789 does not fit in 8 characters and gets all its digits back. A text that
    // does not parse at all also compares unequal.
    for (int k = 1; k <= run.HowValues; ++k)
        if (parseReal(run.Znachs[k]) != run.zna[18 + k]) {
            char buffer[64];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, run.zna[18 + k]).ptr;
            run.Znachs[k] = std::string(buffer, end);
        }
    // Has to follow the loop, so that it takes the corrected texts.
    takeGivenValues(run);
    return os::done();
}

CommandResult<> enterGivenValueOption(State& state, const std::vector<std::string>& values) {
    RunSettings& run = state.run;
    GivenTexts texts;
    if (values.empty()) {
        offerGivenValues(state);
        texts = run.Znachs;
        return enterGivenTexts(state, texts, "--values");
    }
    // The count must be set before the texts are entered, as the loop there runs to HowValues. The
    // caller keeps it small enough for the 8-bit field.
    run.HowValues = static_cast<std::uint8_t>(values.size());
    // Any length: the input line's 8 characters bind the dialog, not a script.
    for (size_t i = 0; i < values.size(); ++i)
        texts[static_cast<int>(i) + 1] = text::utf8ToCp866(values[i]);
    return enterGivenTexts(state, texts, "--values");
}

void startGivenValueRun(State& state, GivenKind kind, RunOutput& out) {
    for (int k = 1; k <= state.run.HowValues; ++k) out.given.push_back(state.run.zna[18 + k]);
    out.howPoints = state.run.HowPoints;
    // Given angles need no conversion, so out.before is filled for voltages only.
    if (kind == kGivenVoltages) {
        givenVoltageAngles(state);
        out.before = angleTableLines(state);
    }
}

} // namespace tolv::cli

namespace tolv::cli {

CurveGiven givenOfCurve(const State& state, int k, const std::vector<std::string>& typed) {
    const bool voltages = state.run.WhatGiven == kGivenVoltages;
    CurveGiven g;
    g.kind = voltages ? "voltage" : "angle";
    g.unit = voltages ? "V" : "deg";
    g.value = state.run.zna[18 + k];
    g.used = voltages ? g.value : state.results.a_[k];
    // The run sorts its values into descending order: curve k is the k-th largest.
    std::vector<std::pair<double, const std::string*>> order;
    // Repeats the run's sorting on the typed texts to find the one behind curve k: with 100, 300,
    // 200 typed, curve 1 gets "300". Equal values keep their typed order, and with offered values
    // the list is empty and typed stays unset.
    for (const std::string& t : typed) order.emplace_back(parseReal(t).value_or(0.0), &t);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    if (static_cast<size_t>(k) <= order.size()) g.typed = *order[static_cast<size_t>(k) - 1].second;
    // An angle of 0 computed at 0.001 differs here. For voltages used equals value, so the raised
    // angle shows only in the comparison of a_[k] with a_[18 + k].
    if (g.used != g.value)
        g.note = "an angle at or below 0.001 degrees is computed at 0.001 degrees";
    else if (voltages && state.results.a_[k] != state.results.a_[18 + k])
        g.note = "the angle of this voltage lies at or below 0.001 degrees and is computed at "
                 "0.001 degrees";
    return g;
}

} // namespace tolv::cli
