#pragma once
// The line printer. Lines (code page 866) go out as UTF-8 text, each ended by a line
// break, with no page handling. Where they go:
//   - TOLV_PRINTER=|command words  the command, started without a shell, reads them;
//   - TOLV_PRINTER=path            appended to that file;
//   - otherwise                    the print spooler `lp` (started without a shell);
//                                  when it is missing or fails, appended to LPT1.TXT
//                                  in the working folder (see shell/folders.h).
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "os/result.h"

namespace tolv::app {

// Where the lines went.
struct Printed {
    enum class Outcome {
        Printed,       // taken by the spooler or the TOLV_PRINTER command
        WrittenToFile, // appended to a file (TOLV_PRINTER or LPT1.TXT)
    };
    Outcome outcome = Outcome::Printed;
    bool spoolerFallback = false; // the file is LPT1.TXT because `lp` was not usable
    std::string where;            // the file or the command (UTF-8)
};

// Where the lines went, or why nothing (or not everything) reached its destination
// (UTF-8).
using PrintResult = os::Result<Printed>;

class Printer {
public:
    // Asked about every 50 ms while a print command runs; false ends the command.
    using KeepWaiting = std::function<bool()>;

    // A print command that has not finished after this long is ended.
    static constexpr std::chrono::milliseconds kCommandTimeLimit{60000};

    // `programDir`: the folder of LPT1.TXT, the program's working folder.
    explicit Printer(std::filesystem::path programDir,
                     std::chrono::milliseconds commandTimeLimit = kCommandTimeLimit);

    // A command that is ended (by `keepWaiting` or the time limit) ends with its
    // process group, and the result is a failure with the reason.
    PrintResult print(const std::vector<std::string>& cp866Lines,
                      const KeepWaiting& keepWaiting = {}) const;

    static constexpr const char* kFallbackFile = "LPT1.TXT";
    static constexpr const char* kEnvironmentName = "TOLV_PRINTER";

private:
    std::filesystem::path programDir_;
    std::chrono::milliseconds commandTimeLimit_;
};

// The words of a command line, split at blanks and tabs (no quoting).
std::vector<std::string> splitCommandWords(const std::string& command);

} // namespace tolv::app
