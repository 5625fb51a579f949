/*
 * Binds the shared parameter options and turns their texts into an engine state ready for a run.
 * The sources are applied to one state in layers, so a later one overrides an earlier one. Checks
 * that concern a single value run as it is taken; those that need the whole set wait until the
 * numeric variables are loaded. The first refusal ends the build with the state partly filled, so
 * a caller must not go on with that state.
 */
#include "cli/parameter_options.h"

#include <cstdio>

#include "cli/batch_sink.h"
#include "engine/data_file.h"
#include "engine/factors.h"
#include "engine/number_parse.h"
#include "engine/parameter_set.h"
#include "engine/undefined_factors_text.h"
#include "engine/value_text.h"
#include "text/cp866.h"

namespace tolv::cli {

using namespace engine;

// CLI11 keeps references to the fields of `o` and fills them while parsing, so `o` must outlive
// the parse.
void addParameterOptions(CLI::App& command, ParameterOptions& o) {
    command.add_option("--data", o.dataFile,
                       "read the parameter set from a data file (- for standard input)");
    command.add_option("--circuit", o.circuit, "three-phase zero or bridge circuit")
        ->check(CLI::IsMember({"zero", "bridge"}));
    command.add_option("--shape", o.shape, "cosine or sawtooth reference voltage")
        ->check(CLI::IsMember({"cos", "saw"}));
    // Each --set takes one assignment and is repeated for more; without the last call, a vector
    // option would also take the words that follow as further values.
    command
        .add_option("--set", o.sets,
                    "NAME=VALUE, NAME one of U1 Pxx Xa Ktr Ra U0 Rt D2 Lp Rp L4 R4 Ip K2 Ucm Uon "
                    "(their units and ranges: tolv params)")
        ->allow_extra_args(false);
}

namespace {

// "--data -": the data file from standard input, as large at most as a file may be.
DataFileRead readDataFromInput(State& state) {
    constexpr std::size_t kMostBytes = 64 * 1024;
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.append(buffer, got);
        // Tested after each block, so an endless input is refused soon after 65,536 bytes and at
        // most one 4,096-byte block more is held.
        if (bytes.size() > kMostBytes) return DataFileFault{DataFileFault::Kind::TooLarge, 0, {}};
    }
    // fread returns 0 at the end of the input and on an error alike; without this test a broken
    // read would be parsed as a shorter file.
    if (std::ferror(stdin))
        return DataFileFault{DataFileFault::Kind::Unreadable, 0, "could not be read"};
    auto parsed = parseDataFile(bytes);
    // The state is changed only once the whole text has parsed.
    if (parsed) applyDataFile(state, *parsed);
    return parsed;
}

} // namespace

CommandResult<> buildParameterSet(const ParameterOptions& o, State& state) {
    SetDefaultValues(state);
    if (!o.dataFile.empty()) {
        const bool fromInput = o.dataFile == "-";
        if (fromInput && activeBatchSink())
            return CommandError{2, "--data -: standard input carries the batch's requests; "
                                   "name the data file"};
        auto result = fromInput ? readDataFromInput(state) : readDataFile(state, o.dataFile);
        if (!result) {
            const DataFileFault* fault = &result.error();
            using Kind = DataFileFault::Kind;
            bool unreadable = fault->kind == Kind::Unreadable || fault->kind == Kind::NotAFile;
            return CommandError{unreadable ? 1 : 2,
                                (fromInput ? std::string("standard input") : o.dataFile) + ": " +
                                    describeFaultEn(*fault)};
        }
    }
    // An empty text matches none of these four lines, so the choice of the defaults or the data
    // file stays.
    if (o.circuit == "zero") state.params.TypeCirCuit = tcNul;
    if (o.circuit == "bridge") state.params.TypeCirCuit = tcMost;
    if (o.shape == "cos") state.params.TypeBasicVoltage = tvCos;
    if (o.shape == "saw") state.params.TypeBasicVoltage = tvPila;

    // Applied in the order given, so a later --set for the same name comes on top of an earlier
    // one, but each must pass the checks.
    for (const std::string& assignment : o.sets) {
        // Split at the first '=': "U1=220" gives U1 and 220, while "U1=2=3" leaves "2=3" for
        // checkReal to judge.
        size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            return CommandError{2, "--set " + assignment + ": expected NAME=VALUE"};
        std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
        auto row = rowOfSymbol(name);
        if (!row)
            return CommandError{2, "--set " + name +
                                       ": unknown parameter (U1 Pxx Xa Ktr Ra U0 Rt D2 Lp Rp L4 R4 "
                                       "Ip K2 Ucm Uon)"};
        auto range = rangeOfRow(*row);
        std::string bounds = formatBound(range->MinVal) + " and " + formatBound(range->MaxVal);
        const RangeCheck check = checkReal(value, range->MinVal, range->MaxVal);
        if (check == RangeCheck::NotANumber)
            return CommandError{2, name + " = \"" + value + "\": not a number"};
        // Any length: the 7 characters of the dialog's input line and of a data
        // file's line bind those, and `save` refuses a value they cannot hold.
        if (check == RangeCheck::OutOfRange)
            return CommandError{2, name + " = " + value + ": must lie between " + bounds};
        // The table takes the text as typed; the numbers in state.params follow from
        // loadParameterVariables below.
        state.MyColl.ChangeValue(*row, value);
    }

    loadParameterVariables(state);
    setCircuitConstants(state.params);
    // This rule binds two values, so it waits until all are in: Ucm = 15 with Uon = -6 makes 21
    // and is refused, even if each lies in its own range. Inside the loop it could refuse a pair
    // that the next --set puts right.
    if (!controlVoltagesAgree(state.params))
        return CommandError{
            2, "|Uon| + |Ucm| must not exceed 20 (Ucm = " + formatBound(state.params.Ucm) +
                   ", Uon = " + formatBound(state.params.Uon) + ")"};
    // Must come before CalculateFactors, so that a division by zero ends in a message and not in
    // infinite factors in the state.
    const ParameterGroups undefined = undefinedFactorRows(state.params);
    if (!undefined.empty())
        return CommandError{2, "the derived factors are not finite numbers (division by zero): " +
                                   undefinedFactorsEn(undefined)};
    CalculateFactors(state);
    return os::done();
}

} // namespace tolv::cli
