// tolv factors: the derived circuit factors of a parameter set.
#include <cstdio>
#include <ostream>

#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/parameter_options.h"
#include "cli/run_output.h"
#include "cli/standard_output.h"

namespace tolv::cli {

// Registers a subcommand whose run turns the options into a parameter set and writes its factors
// in one of three forms. The run checks the output options first, then builds the parameter set,
// and returns the first failure before it writes anything. An active batch sink then takes
// precedence over the chosen format, indented JSON comes next, and plain text lines are the
// fallback. The parser, the run and the reset share one options object, which therefore outlives
// this function.
Command addFactorsCommand(CLI::App& parent) {
    struct Options {
        ParameterOptions params;
        OutputOptions output;
    };
    auto options = std::make_shared<Options>();
    CLI::App* app = parent.add_subcommand("factors", "derived circuit factors");
    addParameterOptions(*app, options->params);
    addOutputOptions(*app, options->output, false);
    return {app,
            [options]() -> CommandResult<int> {
                const JsonFields fields = options->output.fields;
                if (auto checked = checkOutputOptions(options->output); !checked)
                    return checked.failure();
                engine::State state;
                if (auto checked = buildParameterSet(options->params, state); !checked)
                    return checked.failure();
                // In a batch the answer is one compact object that starts with the sink's line,
                // whatever --format says.
                if (BatchSink* sink = activeBatchSink()) {
                    JsonWriter w(sink->json, JsonWriter::Layout::compact);
                    w.beginObject();
                    w.memberInteger("line", sink->line);
                    writeParameterSet(w, state, fields);
                    if (fields & kFieldUnits) writeUnits(w, fields, {});
                    w.endObject();
                } else if (options->output.format == "json") {
                    std::string text;
                    JsonWriter w(text, JsonWriter::Layout::indented);
                    w.beginObject();
                    writeParameterSet(w, state, fields);
                    if (fields & kFieldUnits) writeUnits(w, fields, {});
                    w.endObject();
                    standardOutput() << text << "\n";
                } else {
                    // Up to 11 significant digits without trailing zeros, so 0.5 prints as 0.5.
                    for (const auto& [name, value] : factorList(state))
                        std::printf("%-5s = %.11g\n", name, value);
                }
                return kExitDone;
            },
            resetTo(options)};
}

} // namespace tolv::cli
