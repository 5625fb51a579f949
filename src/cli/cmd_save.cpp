// tolv save FILE: writes the parameter set as a data file ("-": to standard output).
#include <charconv>
#include <cstdio>
#include <string_view>

#include "cli/command.h"
#include "cli/parameter_options.h"
#include "engine/data_file.h"
#include "engine/number_parse.h"
#include "engine/parameter_set.h"

namespace tolv::cli {

namespace {

// A line of the data file holds 7 characters, as the dialog's input line does. A
// longer value text (from --set) is written as the shortest text of the very same
// value where that fits; where none does, the value is refused by its name, so
// that nothing is rounded without a word.
CommandResult<> fitValuesToDataFile(engine::State& state) {
    constexpr std::size_t kLineLength = 7;
    for (int row : engine::kParameterRows) {
        const std::string text = state.MyColl.at(row).Value;
        if (text.size() <= kLineLength) continue;
        const double value = state.MyColl.GetRealValue(row);
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        const std::string_view shortest(buffer, static_cast<std::size_t>(end - buffer));
        if (shortest.size() <= kLineLength && engine::parseReal(shortest) == value) {
            state.MyColl.ChangeValue(row, std::string(shortest));
            continue;
        }
        return CommandError{kExitUsage, std::string(engine::symbolOfRow(row)) + " = \"" + text +
                                            "\": a data file holds a value in at most 7 "
                                            "characters, and no 7 characters give this value"};
    }
    return os::done();
}

// Names that lead to an open stream of the process rather than to a file.
bool namesAStream(std::string_view name) {
    return name == "/dev/stdout" || name == "/dev/stderr" || name == "/dev/stdin" ||
           name.starts_with("/dev/fd/") || name.starts_with("/proc/self/fd/");
}

} // namespace

Command addSaveCommand(CLI::App& parent) {
    struct Options {
        ParameterOptions params;
        std::string file;
    };
    auto options = std::make_shared<Options>();
    CLI::App* app = parent.add_subcommand("save", "write the parameter set as a data file");
    app->add_option("FILE", options->file, "the data file to write (- for standard output)")
        ->required();
    addParameterOptions(*app, options->params);
    return {app,
            [options]() -> CommandResult<int> {
                const std::string& file = options->file;
                if (namesAStream(file))
                    return CommandError{kExitFile,
                                        file + ": an open stream, not a file: a data file is "
                                               "written through a new file beside it; `tolv save "
                                               "-` writes it to standard output"};
                engine::State state;
                if (auto checked = buildParameterSet(options->params, state); !checked)
                    return checked.failure();
                if (auto checked = fitValuesToDataFile(state); !checked) return checked.failure();
                if (file == "-") {
                    const std::string bytes = engine::dataFileBytes(state);
                    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
                    return kExitDone;
                }
                if (auto written = engine::writeDataFile(state, file); !written)
                    return CommandError{kExitFile, file + ": " + written.error().reason};
                return kExitDone;
            },
            resetTo(options)};
}

} // namespace tolv::cli
