// Entry point: no arguments start the interactive program; a subcommand runs the
// same engine from the command line.
#include "app/shell/run_program.h"
#include "cli/cli.h"
#include "os/output_file.h"
#include "text/language.h"

int main(int argc, char** argv) {
    // A full disk or a file-size limit is a failure the program reports.
    tolv::os::ignoreFileSizeSignal();
    // Every fatal signal gives the terminal back and leaves no temporary file: the
    // handlers are installed by what takes the terminal or writes a temporary, so a
    // command that does neither starts without them.
    // One language for every text of the run, from its environment.
    tolv::text::setLanguage(tolv::text::languageOfEnvironment());
    if (argc <= 1) return tolv::app::runProgram();
    return tolv::cli::runCommandLine(argc, argv);
}
