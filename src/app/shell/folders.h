#pragma once
// Where the interactive program finds its two data files and where it works.
//
// The program works in its own folder when its data files lie beside it and the user
// may write there (a build folder, a user's own copy): the file dialogs open there
// and LPT1.TXT goes there. An installed program (its data files in PREFIX/share/tolv),
// or a copy in a folder the user may not write, works in the folder it was started
// from instead, so that nothing is ever written into the installation.
#include <filesystem>
#include <optional>
#include <string>

namespace tolv::app {

struct ProgramFolders {
    std::filesystem::path exeDir;                // the executable's folder
    std::optional<std::filesystem::path> driver; // "egavga.bgi", where found
    std::optional<std::filesystem::path> font;   // "alem.chr", where found
    std::string driverMissing;                   // for a missing one: the folders tried
    std::string fontMissing;
    std::filesystem::path workDir;     // the user's files and the file dialogs
    bool worksInProgramFolder = false; // workDir is exeDir
};

// Looks the data files up for an executable in `exeDir` started in `startFolder`.
ProgramFolders locateProgramFolders(const std::filesystem::path& exeDir,
                                    const std::filesystem::path& startFolder);

// The user may create and remove files in `dir` (permissions, a read-only mount and
// the immutable attribute all count).
bool userMayWriteIn(const std::filesystem::path& dir);

} // namespace tolv::app
