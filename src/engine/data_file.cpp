/*
 * Turns the parameter table and circuit settings into a 24-line text and back, and words the
 * reasons for a refusal. Reading goes from file to bytes to parseDataFile, which works on local
 * copies and returns either content or a fault; only accepted content reaches the state, through
 * applyDataFile. Writing builds the bytes in memory and hands them to the shared atomic writer.
 * DataChanged is cleared after a successful read or write, so it tells whether the state differs
 * from its file.
 */
#include "engine/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/factors.h"
#include "engine/number_parse.h"
#include "engine/parameter_set.h"
#include "engine/undefined_factors_text.h"
#include "engine/value_text.h"
#include "text/catalogue.h"
#include "text/cp866.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {
// Caps what is held in memory; readDataFile tests it against the reported size and again while
// reading.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxLine = 255;
// The value dialog of the parameter table types at most this many characters.
constexpr size_t kMaxValueText = 7;

std::string systemReason(int err) {
    return os::systemReason(err);
}

// "min и max" style bounds of the parameter on a file line, e.g. "0 .. 9999".
// "MIN and MAX", with the conjunction of the message's language.
std::string rangeText(int line, const std::string& conjunction) {
    auto r = rangeOfRow(line - 1);
    if (!r) return {};
    return formatBound(r->MinVal) + conjunction + formatBound(r->MaxVal);
}
} // namespace

std::string_view dataFileHeader() {
    return "Data file from Tolv ( Grambeck )";
}

std::string dataFileBytes(const State& state) {
    std::string out;
    out += dataFileHeader();
    out += "\r\n";
    for (int row = 1; row <= 21; ++row) {
        // Values go out as the texts the table holds, not as numbers formatted anew; parseDataFile
        // keeps them as text too.
        out += state.MyColl.at(row).Value;
        out += "\r\n";
    }
    // The enum value is written as a letter: 1 + 65 = 66 is 'B' and 2 + 65 = 67 is 'C'.
    // parseDataFile subtracts the same 65, so both places must change together.
    out += static_cast<char>(static_cast<int>(state.params.TypeCirCuit) + 65);
    out += "\r\n";
    out += static_cast<char>(static_cast<int>(state.params.TypeBasicVoltage) + 65);
    out += "\r\n";
    return out;
}

// The first fault found ends the check, so the order decides what is reported: line length,
// header, line count, values, voltage rule, type letters, derived factors. Later steps lean on
// earlier ones; for example, the fixed indexes up to lines[23] are valid only after the line count
// has been checked.
DataFileRead parseDataFile(std::string_view bytes) {
    using Kind = DataFileFault::Kind;
    std::vector<std::string_view> lines;
    // Splitting stops after 24 lines, so text after them is neither checked nor kept.
    while (!bytes.empty() && lines.size() < 24) {
        size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        // A last line without a line end gives npos: substr has then taken the rest, and the whole
        // view is consumed so that the loop ends.
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
        // The CR is optional, so a file with bare LF line ends is read as well.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLine)
            return DataFileFault{Kind::LineTooLong, static_cast<int>(lines.size()) + 1, {}};
        lines.push_back(line);
    }
    if (lines.empty() || lines[0] != dataFileHeader())
        return DataFileFault{Kind::WrongHeader, 1, {}};
    if (lines.size() < 24)
        return DataFileFault{Kind::TooFewLines, static_cast<int>(lines.size()), {}};

    DataFileContent content;
    std::array<double, 22> values{};
    // Texts are kept as read, trailing blanks included; the blanks are dropped below only for the
    // number check.
    for (int row = 1; row <= 21; ++row) content.values[row] = std::string(lines[row]);
    for (int row : kParameterRows) {
        std::string_view v = lines[row];
        // The length is tested before blanks are dropped, so "12.5" followed by four blanks counts
        // 8 characters and is refused.
        if (v.size() > kMaxValueText) return DataFileFault{Kind::ValueTooLong, row + 1, {}};
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        auto range = rangeOfRow(row);
        // The range is used without a test, so each row listed in kParameterRows must have one in
        // rangeOfRow.
        const RangeCheck check = checkReal(v, range->MinVal, range->MaxVal);
        if (check == RangeCheck::NotANumber) return DataFileFault{Kind::NotANumber, row + 1, {}};
        if (check == RangeCheck::OutOfRange) return DataFileFault{Kind::OutOfRange, row + 1, {}};
        values[row] = parseReal(v).value_or(0.0);
    }
    Parameters probe;
    probe.Ucm = values[20];
    probe.Uon = values[21];
    if (!controlVoltagesAgree(probe)) return DataFileFault{Kind::VoltageRule, 22, {}};
    for (int lineNo : {23, 24}) {
        std::string_view l = lines[lineNo - 1];
        // Only the first character counts: a line "Bxy" is taken as B.
        if (l.empty() || (l[0] != 'B' && l[0] != 'C'))
            return DataFileFault{Kind::BadTypeLetter, lineNo, {}};
    }
    content.TypeCirCuit = static_cast<CircuitType>(lines[22][0] - 65);
    content.TypeBasicVoltage = static_cast<BasicVoltage>(lines[23][0] - 65);
    // The file's set as the calculations would take it, for the factor check.
    Parameters loaded;
    for (int row : kParameterRows) setVariableOfRow(loaded, row, values[row]);
    loaded.TypeCirCuit = content.TypeCirCuit;
    // The constants are set after the circuit type has been copied in, and before the factor check
    // that works on the completed set.
    setCircuitConstants(loaded);
    ParameterGroups undefined = undefinedFactorRows(loaded);
    if (!undefined.empty()) {
        int first = 21;
        for (const std::vector<int>& group : undefined)
            for (int row : group) first = std::min(first, row);
        const int line = first + 1;
        return DataFileFault{Kind::UndefinedFactors, line, {}, std::move(undefined)};
    }
    return content;
}

void applyDataFile(State& state, const DataFileContent& content) {
    // The order matters: table texts and circuit type go in first, then the variables are loaded,
    // then the circuit constants, and the factors come last because they are computed from the
    // rest.
    for (int row = 1; row <= 21; ++row) state.MyColl.ChangeValue(row, content.values[row]);
    state.params.TypeCirCuit = content.TypeCirCuit;
    state.params.TypeBasicVoltage = content.TypeBasicVoltage;
    loadParameterVariables(state);
    setCircuitConstants(state.params);
    CalculateFactors(state);
    // Cleared after the steps that alter the table, when the state matches the file.
    state.DataChanged = false;
}

DataFileRead readDataFile(State& state, const std::string& path) {
    using Kind = DataFileFault::Kind;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type test
    // below then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return DataFileFault{Kind::Unreadable, 0, systemReason(errno)};
    struct stat st {};
    // The type is asked of the open descriptor, not of the path, so the file tested is the one
    // that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return DataFileFault{Kind::NotAFile, 0, {}};
    }
    if (static_cast<size_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return DataFileFault{Kind::TooLarge, 0, {}};
    }
    std::string bytes;
    char buf[4096];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            // errno is saved first because close may overwrite it.
            int err = errno;
            ::close(fd);
            return DataFileFault{Kind::Unreadable, 0, systemReason(err)};
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<size_t>(got));
        // The size from fstat is only a snapshot, and the file can grow while it is read, so the
        // limit is applied to the bytes actually received.
        if (bytes.size() > kMaxFileBytes) {
            ::close(fd);
            return DataFileFault{Kind::TooLarge, 0, {}};
        }
    }
    ::close(fd);
    auto parsed = parseDataFile(bytes);
    // A parse fault skips this step, which is what leaves the state untouched by a refused file.
    if (parsed) applyDataFile(state, *parsed);
    return parsed;
}

std::string savedFileName(const std::string& chosen) {
    // Only one point is removed: "a." becomes "a", while "a.." becomes "a.".
    if (!chosen.empty() && chosen.back() == '.') return chosen.substr(0, chosen.size() - 1);
    return chosen;
}

os::Result<os::Done, DataFileWriteFault> writeDataFile(State& state, const std::string& chosen) {
    auto written = os::writeFileAtomically(savedFileName(chosen), dataFileBytes(state),
                                           os::BackupRule::BakExtension);
    // After a failed write the flag keeps its value, so unsaved changes still count as unsaved.
    if (written) state.DataChanged = false;
    return written;
}

std::string describeWriteFaultRu(const DataFileWriteFault& fault) {
    using Kind = DataFileWriteFault::Kind;
    switch (fault.kind) {
    case Kind::NoName:
        return std::string("Не задано имя файла"_tr);
    case Kind::NotRegularFile: {
        std::string what;
        switch (fault.fileType) {
        case S_IFDIR:
            what = "папка"_tr;
            break;
        case S_IFCHR:
        case S_IFBLK:
            what = "устройство"_tr;
            break;
        case S_IFIFO:
            what = "канал (FIFO)"_tr;
            break;
        case S_IFSOCK:
            what = "сокет"_tr;
            break;
        default:
            what = "не обычный файл"_tr;
        }
        // The same fault kind covers two names; the step tells whether the back-up name or the
        // target itself was occupied.
        if (fault.step == "backup") return std::string("Имя копии .BAK занято: "_tr) + what;
        return std::string("Это не файл, а "_tr) + what;
    }
    case Kind::WriteProtected:
        return std::string("Файл защищён от записи"_tr);
    case Kind::BrokenLink:
        return std::string("Ссылка не ведёт к файлу"_tr);
    case Kind::System:
        break;
    }
    // System faults leave the switch and end here; their reason is UTF-8, while the other texts
    // are already in code page 866.
    return text::utf8ToCp866(fault.reason);
}

std::string describeFaultRu(const DataFileFault& f) {
    using Kind = DataFileFault::Kind;
    // Built for every fault but used only by the kinds that concern a single line; the line number
    // is 0 for faults of the file as a whole.
    std::string line = std::string("Строка "_tr) + std::to_string(f.line) + ": ";
    switch (f.kind) {
    case Kind::Unreadable:
        return std::string("Файл не читается: "_tr) + text::utf8ToCp866(f.detail);
    case Kind::NotAFile:
        return std::string("Это не файл"_tr);
    case Kind::TooLarge:
        return std::string("Файл слишком большой"_tr);
    case Kind::WrongHeader:
        return std::string("Формат файла не соответствует требуемому"_tr);
    case Kind::TooFewLines:
        return std::string("В файле меньше 24 строк"_tr);
    case Kind::LineTooLong:
        return line + std::string("слишком длинная строка"_tr);
    case Kind::NotANumber:
        return line + std::string("значение не число"_tr);
    case Kind::OutOfRange:
        return line + std::string("значение должно быть между "_tr) +
               rangeText(f.line, std::string(" и "_tr));
    case Kind::VoltageRule:
        return line + std::string("сумма модулей Uсм и Uоп max больше 20"_tr);
    case Kind::ValueTooLong:
        return line + std::string("значение длиннее 7 символов"_tr);
    case Kind::UndefinedFactors: {
        std::string names;
        // The row names come from a freshly filled table, so the message needs no access to the
        // state.
        TMyColl table;
        FillParamsStr(table);
        for (const std::string& l : undefinedFactorsRu(f.undefined, table))
            names += (names.empty() ? "" : "; ") + l;
        return line + std::string("деление на ноль: "_tr) + names;
    }
    case Kind::BadTypeLetter:
        return line + std::string("ожидается буква B или C"_tr);
    }
    return {};
}

std::string describeFaultEn(const DataFileFault& f) {
    using Kind = DataFileFault::Kind;
    std::string line = "line " + std::to_string(f.line) + ": ";
    switch (f.kind) {
    case Kind::Unreadable:
        return "cannot read the file: " + f.detail;
    case Kind::NotAFile:
        return "not a regular file";
    case Kind::TooLarge:
        return "the file is far too large for a data file";
    case Kind::WrongHeader:
        return "line 1: not the data file header";
    case Kind::TooFewLines:
        return "the file has fewer than 24 lines";
    case Kind::LineTooLong:
        return line + "longer than 255 characters";
    case Kind::NotANumber:
        return line + "the value is not a number";
    case Kind::OutOfRange:
        return line + "the value must lie between " + rangeText(f.line, " and ");
    case Kind::VoltageRule:
        return line + "|Uon| + |Ucm| exceeds 20";
    case Kind::ValueTooLong:
        return line + "the value is longer than 7 characters";
    case Kind::UndefinedFactors:
        return line + "the derived factors are not finite numbers (division by zero): " +
               undefinedFactorsEn(f.undefined);
    case Kind::BadTypeLetter:
        return line + "expected the letter B or C";
    }
    return {};
}

} // namespace tolv::engine
