// F2 and F3: writing and reading the data file through the file dialog.
#include <filesystem>
#include <system_error>
#include <variant>

#include "app/shell/application.h"
#include "engine/data_file.h"
#include "os/output_file.h"
#include "text/catalogue.h"
#include "text/cp866.h"
#include "text/literal.h"
#include "tv/file_dialog.h"
#include "tv/message_box.h"

namespace tolv::app {

using namespace text::literals;

namespace {

constexpr int kDataFileHistory = 0;

// A normal file of that name exists (a folder does not count).
bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The file the user chose, or nothing when the dialog was cancelled.
std::optional<std::filesystem::path> chooseFile(TProg& prog, std::string_view title,
                                                uint16_t button) {
    tv::FileDialog dialog("*.*", std::string(title), std::string("Имя"_tr), button,
                          kDataFileHistory, std::filesystem::current_path());
    if (prog.execView(dialog) == tv::cmCancel) return std::nullopt;
    return dialog.filePath();
}

void errorBox(TProg& prog, std::string_view text) {
    tv::messageBox(prog, text, tv::mfError | tv::mfOKButton);
}

} // namespace

void TProg::SaveToDisk() {
    std::optional<std::filesystem::path> chosen =
        chooseFile(*this, "Записать файл"_tr, tv::FileDialog::fdOKButton);
    if (!chosen) return;
    const std::filesystem::path path(engine::savedFileName(chosen->string()));
    const std::string notWritten = std::string("\x03Файл не записан:\r\x03"_tr);
    // A name that cannot be replaced (a device, a FIFO, a protected file) is refused
    // before the question whether to replace it.
    if (auto writable = os::checkOutputTarget(path.string()); !writable) {
        errorBox(*this, notWritten + engine::describeWriteFaultRu(writable.error()));
        return;
    }
    if (FileExists(path)) {
        const std::string question = std::string("\x03Файл существует.\r\x03Перепмсать ?"_tr);
        if (tv::messageBox(*this, question, tv::mfWarning | tv::mfYesButton | tv::mfNoButton) !=
            tv::cmYes)
            return;
    }
    if (auto written = engine::writeDataFile(state_, path.string()); !written) {
        // Nothing is lost: the old file and its back-up are as they were.
        errorBox(*this, notWritten + engine::describeWriteFaultRu(written.error()));
        return;
    }
    tv::messageBox(*this, std::string("\x03Файл записан"_tr), tv::mfInformation | tv::mfOKButton);
}

void TProg::ReadFromDisk() {
    for (;;) {
        std::optional<std::filesystem::path> chosen =
            chooseFile(*this, "Считать файл"_tr, tv::FileDialog::fdOpenButton);
        if (!chosen) return;
        std::filesystem::path path = *chosen;
        // A name typed without extension comes back with a final dot, which names
        // another file here than the one meant.
        if (!FileExists(path)) {
            std::filesystem::path undotted(engine::savedFileName(path.string()));
            if (FileExists(undotted)) path = undotted;
        }
        if (!FileExists(path)) {
            errorBox(*this, std::string("\x03Такой файл не существует"_tr));
            continue;
        }
        auto outcome = engine::readDataFile(state_, path.string());
        if (!outcome) {
            errorBox(*this, "\x03" + engine::describeFaultRu(outcome.error()));
            continue;
        }
        tv::messageBox(*this, std::string("\x03Файл считан"_tr),
                       tv::mfInformation | tv::mfOKButton);
        return;
    }
}

} // namespace tolv::app
