#include "cli/cli.h"

#include <CLI/CLI.hpp>

namespace tolv::cli {

int runCommandLine(int argc, char** argv) {
    CLI::App app{"Tolv - characteristics of a three-phase thyristor converter feeding a DC motor"};
    app.set_version_flag("--version", std::string("tolv ") + TOLV_VERSION_STRING);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (argc <= 1) std::cout << app.help();
    return 0;
}

} // namespace tolv::cli
