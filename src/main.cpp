// Entry point: no arguments start the interactive program; a subcommand runs the
// same engine from the command line.
#include "cli/cli.h"

int main(int argc, char** argv) { return tolv::cli::runCommandLine(argc, argv); }
