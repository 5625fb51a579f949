/*
 * Turns command-line texts into the given values of a run. enterGivenValueOption collects the
 * typed texts, or takes the offered ones, and hands them to enterGivenTexts, which has them
 * accepted into the state only after the check has passed. startGivenValueRun comes last, since it
 * reads the accepted numbers back from the state into the output.
 */
#include "cli/given_value_entry.h"

#include "cli/command.h"
#include "cli/range_text.h"
#include "engine/angle_table.h"
#include "engine/control_system.h"
#include "text/cp866.h"

namespace tolv::cli {

using namespace engine;

std::optional<CommandError> checkValueLength(const std::string& option, int line,
                                             const std::string& v) {
    if (v.size() <= kValueTextLength) return std::nullopt;
    return CommandError{kExitUsage, option + ": value " + std::to_string(line) + " \"" + v +
                                        "\": at most 8 characters"};
}

std::optional<CommandError> enterGivenTexts(State& state, const GivenTexts& texts,
                                            const std::string& option) {
    if (auto fault = VerifyValues(state, texts)) {
        // fault->line counts from 1, like the indexes of texts, so it serves both the message and
        // the lookup.
        std::string message = option + ": value " + std::to_string(fault->line) + " \"" +
                              text::cp866ToUtf8(texts[fault->line]) + "\": ";
        if (fault->kind == GivenValueFault::Kind::InvalidCharacter)
            message += "not a number";
        else
            message += givenRangeText(*fault);
        return CommandError{kExitUsage, message};
    }
    acceptGivenValues(state, texts);
    takeGivenValues(state.run);
    return std::nullopt;
}

std::optional<CommandError> enterGivenValueOption(State& state,
                                                  const std::vector<std::string>& values) {
    RunSettings& run = state.run;
    GivenTexts texts;
    if (values.empty()) {
        offerGivenValues(state);
        texts = run.Znachs;
        return enterGivenTexts(state, texts, "--values");
    }
    // Set ahead of the check, because VerifyValues is passed only the state and the texts, not a
    // count.
    run.HowValues = static_cast<std::uint8_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (auto error = checkValueLength("--values", static_cast<int>(i) + 1, values[i]))
            return error;
        // Shifted by one: values[0] goes into texts[1].
        texts[static_cast<int>(i) + 1] = text::utf8ToCp866(values[i]);
    }
    return enterGivenTexts(state, texts, "--values");
}

void startGivenValueRun(State& state, std::uint8_t kind, RunOutput& out) {
    // The numbers start at zna[19]: with three values, zna[19] to zna[21] are copied.
    for (int k = 1; k <= state.run.HowValues; ++k) out.given.push_back(state.run.zna[18 + k]);
    out.howPoints = state.run.HowPoints;
    if (kind == kGivenVoltages) {
        givenVoltageAngles(state);
        out.before = angleTableLines(state);
    }
}

} // namespace tolv::cli
