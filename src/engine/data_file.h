#pragma once
// The data file: 24 lines of code page 866 text with CR LF line ends: a fixed
// header, the value texts of table rows 1 ... 21, and the circuit type and the
// reference shape as one letter each ("B" = 1, "C" = 2).
#include <array>
#include <cstdint>
#include <string>

#include "engine/factors.h"
#include "engine/state.h"
#include "os/output_file.h"

namespace tolv::engine {

// What a data file holds, once its text has been checked.
struct DataFileContent {
    std::array<std::string, 22> values; // [1 ... 21] the value texts of rows 1 ... 21
    CircuitType TypeCirCuit = tcMost;
    BasicVoltage TypeBasicVoltage = tvCos;
};

// Why a data file was refused; `line` is 1-based, 0 when the fault is the file's.
struct DataFileFault {
    enum class Kind {
        Unreadable,       // could not be opened or read (detail: the system's reason)
        NotAFile,         // a folder or another non-regular file
        TooLarge,         // far beyond the size of any data file
        WrongHeader,      // line 1 is not exactly the header
        TooFewLines,      // fewer than 24 lines
        LineTooLong,      // a line beyond 255 characters
        NotANumber,       // a parameter line that is not a number
        OutOfRange,       // a parameter outside its range
        VoltageRule,      // |Uon| + |Ucm| > 20
        ValueTooLong,     // a parameter line longer than the value dialog can type
        UndefinedFactors, // values that leave a derived factor infinite or undefined
        BadTypeLetter     // line 23 or 24 not starting with "B" or "C"
    };
    Kind kind;
    int line = 0;
    std::string detail;             // the system's reason for Unreadable (UTF-8)
    ParameterGroups undefined = {}; // UndefinedFactors: the rows that make it so
};

// Why a write failed: a refused target or the failed step with the system's reason.
using DataFileWriteFault = os::WriteFault;

// The content of a data file, or why it was refused.
using DataFileRead = os::Result<DataFileContent, DataFileFault>;

// The header line exactly.
std::string_view dataFileHeader();

// The 24 lines with CR LF for the table and circuit settings in `state`.
std::string dataFileBytes(const State& state);

// Checks the bytes of a file; nothing is changed by this.
DataFileRead parseDataFile(std::string_view bytes);

// Puts accepted content into the table, the circuit settings, the parameter
// variables and the circuit constants; clears DataChanged.
void applyDataFile(State& state, const DataFileContent& content);

// Reads and checks a file (path in UTF-8); on success applies it to `state`.
// A refused file leaves `state` as it was.
DataFileRead readDataFile(State& state, const std::string& path);

// The name a file is finally written under: one trailing "." removed.
std::string savedFileName(const std::string& chosen);
// The back-up name of a file: its directory and base name with ".BAK".
using os::backupFileName;

// Writes the data file through the one output-file writer: only a regular file or a
// new name; an existing target is kept as the back-up (unless its extension is .BAK)
// and the new file renamed into place. On any failure the old file and its back-up
// are as they were. Clears DataChanged on success.
os::Result<os::Done, DataFileWriteFault> writeDataFile(State& state, const std::string& path);

// Why a write was refused or failed, in Russian (code page 866).
std::string describeWriteFaultRu(const DataFileWriteFault& fault);

// Text of a refusal, in Russian (code page 866) and in English (UTF-8).
std::string describeFaultRu(const DataFileFault& fault);
std::string describeFaultEn(const DataFileFault& fault);

} // namespace tolv::engine
