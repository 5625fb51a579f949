// tolv factors: the derived circuit factors of a parameter set.
#include <cstdio>
#include <iostream>

#include "cli/batch_sink.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/parameter_options.h"

namespace tolv::cli {

Command addFactorsCommand(CLI::App& parent) {
    struct Options {
        ParameterOptions params;
        std::string format = "table";
    };
    // The parser's bindings point into this object and both closures hold a share of it, so it
    // outlives this function. A reset assigns over it in place, which keeps those bindings valid.
    auto options = std::make_shared<Options>();
    CLI::App* app = parent.add_subcommand("factors", "derived circuit factors");
    addParameterOptions(*app, options->params);
    app->add_option("--format", options->format, "table or json")
        ->check(CLI::IsMember({"table", "json"}));
    return {app,
            [options] {
                engine::State state;
                if (auto error = buildParameterSet(options->params, state))
                    return fail(error->exitCode, error->message);
                // An active sink takes precedence over --format: the result goes into sink->json
                // in the compact layout, with sink->line as its first member, and nothing is
                // printed here.
                if (BatchSink* sink = activeBatchSink()) {
                    JsonWriter w(sink->json, JsonWriter::Layout::compact);
                    w.beginObject();
                    w.memberInteger("line", sink->line);
                    writeParameterSet(w, state);
                    w.endObject();
                } else if (options->format == "json") {
                    std::string text;
                    JsonWriter w(text, JsonWriter::Layout::indented);
                    w.beginObject();
                    // Writes members only, so the object has to be open around the call.
                    writeParameterSet(w, state);
                    w.endObject();
                    std::cout << text << "\n";
                } else {
                    // Names are padded on the right to five characters, and values carry up to 11
                    // significant digits.
                    for (const auto& [name, value] : factorList(state))
                        std::printf("%-5s = %.11g\n", name, value);
                }
                return kExitDone;
            },
            resetTo(options)};
}

} // namespace tolv::cli
