#include "engine/data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/factors.h"
#include "engine/number_parse.h"
#include "engine/parameter_set.h"
#include "engine/value_text.h"
#include "text/cp866.h"
#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxLine = 255;

std::string systemReason(int err) {
    return std::strerror(err);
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
        out += state.MyColl.at(row).Value;
        out += "\r\n";
    }
    out += static_cast<char>(state.params.TypeCirCuit + 65);
    out += "\r\n";
    out += static_cast<char>(state.params.TypeBasicVoltage + 65);
    out += "\r\n";
    return out;
}

std::variant<DataFileContent, DataFileFault> parseDataFile(std::string_view bytes) {
    using Kind = DataFileFault::Kind;
    std::vector<std::string_view> lines;
    while (!bytes.empty() && lines.size() < 24) {
        size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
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
    Parameters probe;
    for (int row = 1; row <= 21; ++row) content.values[row] = std::string(lines[row]);
    for (int row : kParameterRows) {
        std::string_view v = lines[row];
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        auto range = rangeOfRow(row);
        const RangeCheck check = checkReal(v, range->MinVal, range->MaxVal);
        if (check == RangeCheck::NotANumber) return DataFileFault{Kind::NotANumber, row + 1, {}};
        if (check == RangeCheck::OutOfRange) return DataFileFault{Kind::OutOfRange, row + 1, {}};
        const double value = parseReal(v).value_or(0.0);
        if (row == 20) probe.Ucm = value;
        if (row == 21) probe.Uon = value;
    }
    if (!controlVoltagesAgree(probe)) return DataFileFault{Kind::VoltageRule, 22, {}};
    for (int lineNo : {23, 24}) {
        std::string_view l = lines[lineNo - 1];
        if (l.empty() || (l[0] != 'B' && l[0] != 'C'))
            return DataFileFault{Kind::BadTypeLetter, lineNo, {}};
    }
    content.TypeCirCuit = static_cast<std::uint8_t>(lines[22][0] - 65);
    content.TypeBasicVoltage = static_cast<std::uint8_t>(lines[23][0] - 65);
    return content;
}

void applyDataFile(State& state, const DataFileContent& content) {
    for (int row = 1; row <= 21; ++row) state.MyColl.ChangeValue(row, content.values[row]);
    state.params.TypeCirCuit = content.TypeCirCuit;
    state.params.TypeBasicVoltage = content.TypeBasicVoltage;
    loadParameterVariables(state);
    setCircuitConstants(state.params);
    CalculateFactors(state);
    state.DataChanged = false;
}

std::variant<DataFileContent, DataFileFault> readDataFile(State& state, const std::string& path) {
    using Kind = DataFileFault::Kind;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return DataFileFault{Kind::Unreadable, 0, systemReason(errno)};
    struct stat st {};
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
            int err = errno;
            ::close(fd);
            return DataFileFault{Kind::Unreadable, 0, systemReason(err)};
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<size_t>(got));
        if (bytes.size() > kMaxFileBytes) {
            ::close(fd);
            return DataFileFault{Kind::TooLarge, 0, {}};
        }
    }
    ::close(fd);
    auto parsed = parseDataFile(bytes);
    if (auto* content = std::get_if<DataFileContent>(&parsed)) applyDataFile(state, *content);
    return parsed;
}

std::string savedFileName(const std::string& chosen) {
    if (!chosen.empty() && chosen.back() == '.') return chosen.substr(0, chosen.size() - 1);
    return chosen;
}

std::string backupFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    size_t baseEnd = (dot == std::string::npos || dot < nameStart) ? path.size() : dot;
    return path.substr(0, baseEnd) + ".BAK";
}

namespace {

// Writes all of `bytes` to an open descriptor; the errno of a failure, else 0.
int writeAllBytes(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(put);
    }
    return 0;
}

// A target that exists but is no regular file (a device, a pipe) is written in
// place: it cannot be renamed over, and must never be replaced by a file.
std::optional<DataFileWriteFault> writeInPlace(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return DataFileWriteFault{"open", systemReason(errno)};
    int err = writeAllBytes(fd, bytes);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return DataFileWriteFault{"write", systemReason(err)};
    return std::nullopt;
}

} // namespace

std::optional<DataFileWriteFault> writeDataFile(State& state, const std::string& chosen) {
    const std::string path = savedFileName(chosen);
    const std::string bytes = dataFileBytes(state);
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (S_ISDIR(target.st_mode)) return DataFileWriteFault{"create", systemReason(EISDIR)};
        auto fault = writeInPlace(path, bytes);
        if (!fault) state.DataChanged = false;
        return fault;
    }
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string tmpl = (slash == std::string::npos ? std::string("./") : dir) + ".tolv-XXXXXX";
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkstemp(tmpName.data());
    if (fd < 0) return DataFileWriteFault{"create", systemReason(errno)};
    const std::string tmp(tmpName.data());
    auto fail = [&](const char* step, int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return DataFileWriteFault{step, systemReason(err)};
    };
    if (int err = writeAllBytes(fd, bytes)) return fail("write", err);
    if (::fsync(fd) != 0 && errno != EINVAL) return fail("write", errno);
    if (::fchmod(fd, 0644) != 0) return fail("write", errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return DataFileWriteFault{"close", systemReason(err)};
    }
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (exists) {
        const std::string backup = backupFileName(path);
        if (backup != path) {
            // The old file becomes the back-up; an older back-up is replaced.
            if (::rename(path.c_str(), backup.c_str()) != 0) {
                int err = errno;
                ::unlink(tmp.c_str());
                return DataFileWriteFault{"backup", systemReason(err)};
            }
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return DataFileWriteFault{"rename", systemReason(err)};
    }
    state.DataChanged = false;
    return std::nullopt;
}

std::string describeFaultRu(const DataFileFault& f) {
    using Kind = DataFileFault::Kind;
    std::string line = std::string("Строка "_866) + std::to_string(f.line) + ": ";
    switch (f.kind) {
    case Kind::Unreadable:
        return std::string("Файл не читается: "_866) + text::utf8ToCp866(f.detail);
    case Kind::NotAFile:
        return std::string("Это не файл"_866);
    case Kind::TooLarge:
        return std::string("Файл слишком большой"_866);
    case Kind::WrongHeader:
        return std::string("Формат файла не соответствует требуемому"_866);
    case Kind::TooFewLines:
        return std::string("В файле меньше 24 строк"_866);
    case Kind::LineTooLong:
        return line + std::string("слишком длинная строка"_866);
    case Kind::NotANumber:
        return line + std::string("значение не число"_866);
    case Kind::OutOfRange:
        return line + std::string("значение должно быть между "_866) +
               rangeText(f.line, std::string(" и "_866));
    case Kind::VoltageRule:
        return line + std::string("сумма модулей Uсм и Uоп max больше 20"_866);
    case Kind::BadTypeLetter:
        return line + std::string("ожидается буква B или C"_866);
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
    case Kind::BadTypeLetter:
        return line + "expected the letter B or C";
    }
    return {};
}

} // namespace tolv::engine
