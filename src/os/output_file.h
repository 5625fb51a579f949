#pragma once
// The one way the program writes a file (data file, picture, report, any later
// output). The new bytes go to a fresh temporary file in the target's folder (created
// exclusively, never through a link), are written in full and synced, and only then
// renamed onto the target. Only a regular file or a name not yet taken is written: a
// device, FIFO, socket or folder is refused, and so is a write-protected file. A
// symbolic link to a regular file writes the file it points to and keeps the link. A
// replaced file keeps its mode (and its owner where the process may set it); a new
// file gets 0666 less the umask. Whatever fails, the target, its back-up and the
// folder are as they were, and no temporary file is left.
#include <string>
#include <string_view>

#include "os/result.h"

namespace tolv::os {

// What becomes of the file being replaced.
enum class BackupRule {
    None,         // it is simply replaced
    BakExtension, // it is kept under backupFileName() (unless its extension is .BAK)
};

// Why a file was not written: more than a Failure, since callers word it in their own
// language and some act on its kind.
struct WriteFault {
    enum class Kind {
        NoName,         // an empty name or one ending in '/'
        NotRegularFile, // the target is a device, FIFO, socket or folder
        WriteProtected, // the target may not be written by this process
        BrokenLink,     // a symbolic link to nothing (or a loop of links)
        System,         // a system call failed (see `error`)
    };
    Kind kind = Kind::System;
    std::string step; // "create", "write", "sync", "backup", "rename", ...
    int error = 0;    // errno of a failed system call, else 0
    // One line in English (UTF-8): "a FIFO, not a regular file", "write: File too large".
    std::string reason;
    unsigned fileType = 0; // S_IFMT bits of a refused target (NotRegularFile), else 0
};

// Writes `bytes` to `path` by the rules above; the fault when it could not.
Result<Done, WriteFault> writeFileAtomically(const std::string& path, std::string_view bytes,
                                             BackupRule backup = BackupRule::None);

// The checks writeFileAtomically makes before it writes (the target's kind and
// write permission, its folder), without writing: for asking the user only about a
// file that can be replaced.
Result<Done, WriteFault> checkOutputTarget(const std::string& path);

// The back-up name of a file: its folder and name without extension, then ".BAK".
// A leading dot belongs to the name (".profile" -> ".profile.BAK").
std::string backupFileName(const std::string& path);
// Whether the name's extension is .BAK, in any letter case.
bool hasBackupExtension(const std::string& path);

// The errno text of `error` (UTF-8).
std::string systemReason(int error);

// A write past the file-size limit fails with EFBIG instead of ending the process
// (SIGXFSZ ignored). The writer does this itself; the program does it at start for
// everything else it writes (its standard output).
void ignoreFileSizeSignal();

// Where the writer takes its temporary names from (".tolv-" and six random letters),
// replaceable so that a test can plant files at the names it will try; nullptr
// restores the random names. Gives back the source it replaces.
using TemporaryNameSource = std::string (*)();
TemporaryNameSource setTemporaryNameSource(TemporaryNameSource source);

// Names of temporary files being written right now are kept where a signal handler
// can remove them: the terminal guard calls this before the program ends on a signal.
// Async-signal-safe.
void removePendingTemporaries() noexcept;

} // namespace tolv::os
