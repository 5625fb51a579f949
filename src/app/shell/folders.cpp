#include "app/shell/folders.h"

#include <unistd.h>

#include <vector>

#include "draw/data_files.h"
#include "draw/driver_file.h"
#include "draw/stroke_font.h"

namespace tolv::app {

namespace fs = std::filesystem;

bool userMayWriteIn(const fs::path& dir) {
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

ProgramFolders locateProgramFolders(const fs::path& exeDir, const fs::path& startFolder) {
    ProgramFolders folders;
    folders.exeDir = exeDir;
    const std::vector<fs::path> lookIn = draw::dataFileFolders(exeDir);
    if (auto driver = draw::findDataFile(lookIn, draw::DriverFile::kFileName))
        folders.driver = *driver;
    else
        folders.driverMissing = driver.why();
    if (auto font = draw::findDataFile(lookIn, draw::StrokeFont::kFileName))
        folders.font = *font;
    else
        folders.fontMissing = font.why();

    // Both files beside the program make its folder the user's (a copy of one's own);
    // an installed tree is never written, whoever runs it.
    const bool beside = folders.driver && folders.font && folders.driver->parent_path() == exeDir &&
                        folders.font->parent_path() == exeDir;
    folders.worksInProgramFolder = beside && userMayWriteIn(exeDir);
    folders.workDir = folders.worksInProgramFolder ? exeDir : startFolder;
    return folders;
}

} // namespace tolv::app
