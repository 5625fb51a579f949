// tolv save FILE: writes the parameter set as a data file.
#include "cli/command.h"
#include "cli/parameter_options.h"
#include "engine/data_file.h"

namespace tolv::cli {

Command addSaveCommand(CLI::App& parent) {
    struct Options {
        ParameterOptions params;
        std::string file;
    };
    // Kept alive by the two closures, because the parser stores FILE and the parameters straight
    // into it after this function has returned.
    auto options = std::make_shared<Options>();
    CLI::App* app = parent.add_subcommand("save", "write the parameter set as a data file");
    app->add_option("FILE", options->file, "the data file to write")->required();
    addParameterOptions(*app, options->params);
    return {app,
            [options] {
                engine::State state;
                // A faulty parameter set returns before writeDataFile is called, so no data file
                // is written from it.
                if (auto error = buildParameterSet(options->params, state))
                    return fail(error->exitCode, error->message);
                // A failed write exits with kExitFile, and the message names the file and the
                // reason.
                if (auto fault = engine::writeDataFile(state, options->file))
                    return fail(kExitFile, options->file + ": " + fault->reason);
                return kExitDone;
            },
            resetTo(options)};
}

} // namespace tolv::cli
